#include "local_https_server.h"

#include "base/error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using namespace Qt::Literals::StringLiterals;

namespace km::test {

namespace {

QByteArray read_fixture(const QString& name)
{
    QFile file(cert_path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A whole request has arrived once its headers and Content-Length bytes of body are in.
std::optional<ReceivedRequest> parse_request(const QByteArray& data)
{
    const qsizetype header_end = data.indexOf("\r\n\r\n");
    if (header_end < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = data.left(header_end).split('\n');
    const QList<QByteArray> request_line = lines.first().trimmed().split(' ');
    if (request_line.size() != 3) {
        return std::nullopt;
    }
    ReceivedRequest request;
    request.method = request_line[0];
    const QByteArray& target = request_line[1];
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        request.headers.append(
            {line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    const qsizetype length = request.header("content-length").toLongLong();
    if (data.size() - header_end - 4 < length) {
        return std::nullopt;
    }
    request.body = data.mid(header_end + 4, length);
    return request;
}

}  // namespace

QByteArray ReceivedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

bool ReceivedRequest::has_header(const QByteArray& name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return header.first == name; });
}

QString cert_path(const QString& name)
{
    return QDir(QString::fromUtf8(KM_TEST_CERTS_DIR)).filePath(name);
}

LocalHttpsServer::LocalHttpsServer(const QString& certificate, const QString& key,
                                   const std::optional<QByteArray>& response)
    : LocalHttpsServer(certificate, key, [response](const ReceivedRequest&) { return response; })
{
}

LocalHttpsServer::LocalHttpsServer(const QString& certificate, const QString& key,
                                   Responder responder)
    : m_responder(std::move(responder))
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(read_fixture(certificate)));
    tls.setPrivateKey(QSslKey(read_fixture(key), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen();
}

LocalHttpsServer::LocalHttpsServer(Responder responder)
    : m_server(std::make_unique<QTcpServer>()), m_responder(std::move(responder))
{
    listen();
}

void LocalHttpsServer::listen()
{
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        while (m_server->hasPendingConnections()) {
            serve(m_server->nextPendingConnection());
        }
    });
    EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
}

QString LocalHttpsServer::base_url() const
{
    const bool secure = dynamic_cast<const QSslServer*>(m_server.get()) != nullptr;
    return u"%1://127.0.0.1:%2"_s.arg(secure ? u"https"_s : u"http"_s).arg(m_server->serverPort());
}

void LocalHttpsServer::serve(QTcpSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const std::optional<ReceivedRequest> request = parse_request(*buffer);
        if (!request) {
            return;
        }
        buffer->clear();
        m_requests.append(*request);
        if (const std::optional<QByteArray> response = m_responder(*request)) {
            socket->write(*response);
            socket->disconnectFromHost();
        }
    });
}

QByteArray http_response(const QByteArray& status_line, const QByteArray& body,
                         const QByteArray& extra_headers)
{
    return "HTTP/1.1 " + status_line + "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extra_headers + "\r\n" +
           body;
}

CallOutcome call_off_thread(const std::function<QStringList()>& call)
{
    std::future<CallOutcome> outcome = std::async(std::launch::async, [call] {
        CallOutcome result;
        try {
            result.names = call();
        } catch (const std::exception& error) {
            result.failure = error_text(error);
        }
        return result;
    });
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
            waited.elapsed() > 20000) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    EXPECT_EQ(outcome.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the call did not come back within 20 seconds";
    return outcome.get();
}

}  // namespace km::test
