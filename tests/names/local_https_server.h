#pragma once

#include <QByteArray>
#include <QList>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>

namespace km::test {

/// One HTTP request as the local server read it. Header names are lower case.
struct ReceivedRequest {
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;
    bool has_header(const QByteArray& name) const;
};

/// The raw response to a request; none leaves the connection open and silent.
using Responder = std::function<std::optional<QByteArray>(const ReceivedRequest&)>;

/// An HTTPS server on 127.0.0.1 that lives on the test's thread and serves every request
/// with the same raw response, or with what a responder makes of it, and then closes the
/// connection; an empty response closes it without a word, and none leaves it open and
/// silent. Its event loop runs while the test waits in call_off_thread.
class LocalHttpsServer {
public:
    /// `certificate` and `key` are file names in the test certificate folder.
    LocalHttpsServer(const QString& certificate, const QString& key,
                     const std::optional<QByteArray>& response);
    LocalHttpsServer(const QString& certificate, const QString& key, Responder responder);
    /// The same over plain http (a local model server's way).
    explicit LocalHttpsServer(Responder responder);

    /// "https://127.0.0.1:<port>", or "http://…" for a plain server.
    QString base_url() const;
    const QList<ReceivedRequest>& requests() const { return m_requests; }

private:
    void listen();
    void serve(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    Responder m_responder;
    QList<ReceivedRequest> m_requests;
};

/// A raw HTTP/1.1 response with a body, its length and "Connection: close". `status_line`
/// is everything after "HTTP/1.1 ", for example "200 OK" or "529 " (no reason phrase).
QByteArray http_response(const QByteArray& status_line, const QByteArray& body,
                         const QByteArray& extra_headers = {});

/// The test certificate folder's file of that name.
QString cert_path(const QString& name);

/// What an AI call gave: names, or the text of its failure.
struct CallOutcome {
    QStringList names;
    std::optional<QString> failure;
};

/// Runs a call on a worker thread, as a job does, while this thread's event loop serves the
/// local server; gives up waiting (and fails the test) after 20 seconds.
CallOutcome call_off_thread(const std::function<QStringList()>& call);

}  // namespace km::test
