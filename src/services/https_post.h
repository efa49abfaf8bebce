#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include "base/error.h"

#include <functional>
#include <stop_token>

namespace km::names {

// The one HTTP request of an AI call. A detail of the AI clients, kept apart so the failure
// texts live in one place; not part of the umbrella header.

/// A status outside 200 to 299. Its text is "HTTP Error {code}: {reason}" (the standard
/// phrase when the server sent none); the body is kept for the caller to read the service's
/// kind of error, and is never part of any text.
class HttpError : public Error {
public:
    HttpError(int status, const QString& text, QByteArray body)
        : Error(text), m_status(status), m_body(std::move(body))
    {
    }
    int status() const { return m_status; }
    const QByteArray& body() const { return m_body; }

private:
    int m_status;
    QByteArray m_body;
};

/// No answer at all: no connection, a failed certificate check, a time-out.
class NetworkError : public Error {
public:
    explicit NetworkError(const QString& text, bool connection_refused = false)
        : Error(text), m_connection_refused(connection_refused)
    {
    }
    /// Whether nothing listens at the address.
    bool connection_refused() const { return m_connection_refused; }

private:
    bool m_connection_refused;
};

/// An address that no request may go to, refused before any connection.
class AddressRefused : public Error {
public:
    using Error::Error;
};

/// Whether a request may go to `url`: https anywhere, plain http only to this computer
/// (127.0.0.0/8, ::1, IPv4-mapped 127.0.0.0/8, or a name of it: localhost, *.localhost),
/// never with a user name or password in the address. Throws AddressRefused, in words and
/// without the address, otherwise. Pure: names are not looked up here.
void check_address(const QUrl& url);

/// Finds the addresses of a host name; the system's resolver in the program, a table in tests.
using HostResolver = std::function<QList<QHostAddress>(const QString& host)>;

/// Where a request to `url` connects: `url` itself, once check_address passes, except for
/// plain http to a name, which must resolve to loopback addresses alone and is then sent to
/// the first of them, so that no second lookup can take the request (and a key) elsewhere.
/// Throws AddressRefused otherwise. Any thread.
QUrl plain_http_target(const QUrl& url, const HostResolver& resolve);

/// The largest answer a service may send; more is cut off with words.
inline constexpr qint64 MAX_ANSWER_BYTES = 8 * 1024 * 1024;

/// How long a whole answer may take, unless a caller says otherwise.
inline constexpr int ANSWER_TIMEOUT_MS = 120000;

/// Sends one POST and gives the whole response body of a 2xx answer. The address is checked
/// first (plain_http_target). Over https the server's certificate and host name are checked
/// against the system trust store plus `extra_ca` and the certificates of SSL_CERT_FILE and
/// SSL_CERT_DIR; redirects are not followed; `timeout_ms` bounds the connection and each
/// wait for data, `answer_timeout_ms` the whole answer, and an answer larger than
/// MAX_ANSWER_BYTES is cut off (both a NetworkError in words). Blocks the calling thread on a local
/// event loop (a QCoreApplication must exist), so call it from a job's worker thread or a command's
/// own. Throws HttpError for a status outside 200 to 299, NetworkError with a description of a
/// network failure, AddressRefused. No text holds the address, its query or a header value. When
/// `stop` asks to stop, before or during the request, the request is aborted at once and JobStopped
/// is thrown.
QByteArray https_post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                      const QByteArray& body, const QList<QSslCertificate>& extra_ca,
                      int timeout_ms, const std::stop_token& stop = {},
                      int answer_timeout_ms = ANSWER_TIMEOUT_MS);

/// The same for a GET without a body.
QByteArray https_get(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                     const QList<QSslCertificate>& extra_ca, int timeout_ms,
                     const std::stop_token& stop = {}, int answer_timeout_ms = ANSWER_TIMEOUT_MS);

/// The standard reason phrase of an HTTP status code, or a phrase for its class
/// ("Client Error", ...) when the code has none of its own. Never empty.
QString standard_reason_phrase(int status);

}  // namespace km::names
