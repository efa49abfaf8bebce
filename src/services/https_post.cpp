/*
 * Sends one HTTP request, a POST or a GET, and blocks the caller until it ends in a 2xx body or an
 * exception. Both public calls go through send, which settles the address with plain_http_target,
 * builds the request and runs a local event loop until the reply finishes by itself or is aborted
 * by a timer, the size limit or a stop request. What ended the loop is then sorted in a fixed
 * order: stop, cut-off, HTTP status, network error, missing status. The helpers before send choose
 * the certificates and word the failures.
 */
#include "services/https_post.h"

#include "base/error.h"
#include "base/job_stop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

// Qt sends a request again, once, when a server closes the connection before answering. The
// service may have acted on the first one already, so a body that has been read cannot be
// read again: Qt then reports ContentReSendError instead of sending it a second time. Before
// the first byte is read a rewind changes nothing and is allowed.
class OneShotBody : public QIODevice {
public:
    OneShotBody(const QByteArray& bytes, QObject* parent) : QIODevice(parent), m_bytes(bytes)
    {
        // Opened at once, because post() needs a device that is already readable. The open is
        // buffered, so QIODevice may read further ahead than its caller asked for.
        open(QIODevice::ReadOnly);
    }
    // As a stream the body has no seek position, which leaves reset() as the one way back to the
    // start.
    bool isSequential() const override { return true; }
    bool reset() override { return m_read == 0; }
    // The base class adds what it has read ahead into its own buffer. If 100 bytes were all handed
    // to that buffer and 10 of them consumed, m_read is 100 and the sum is 0 + 90.
    qint64 bytesAvailable() const override
    {
        return m_bytes.size() - m_read + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 max_size) override
    {
        // Never more than is left: a body of 10 bytes read in pieces of 4 gives 4, 4, 2 and then
        // 0. m_read therefore stays between 0 and the size, and the copy stays inside m_bytes.
        const qint64 count = std::min(max_size, m_bytes.size() - m_read);
        std::copy_n(m_bytes.constData() + m_read, count, data);
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    // Bytes handed out by readData so far. It only grows, so a value of 0 proves that nothing has
    // left the device yet, which is what reset() relies on.
    qint64 m_read = 0;
};

// The certificates an administrator trusts besides the system's, as OpenSSL's own tools take
// them: SSL_CERT_FILE (a PEM file) and SSL_CERT_DIR (a folder of PEM files).
QList<QSslCertificate> environment_ca()
{
    QList<QSslCertificate> certificates;
    // An unset variable and an empty one are treated alike, and a path that yields no certificate
    // adds nothing to the list and raises no error here.
    if (const QString file = qEnvironmentVariable("SSL_CERT_FILE"); !file.isEmpty()) {
        certificates += QSslCertificate::fromPath(file, QSsl::Pem);
    }
    if (const QString folder = qEnvironmentVariable("SSL_CERT_DIR"); !folder.isEmpty()) {
        // The variable may name several folders separated by colons; "/a::/b" gives /a and /b,
        // since empty parts are dropped. The wildcard takes in each file of a folder whatever its
        // name, not just the hashed names that OpenSSL looks for.
        for (const QString& part : folder.split(u':', Qt::SkipEmptyParts)) {
            certificates += QSslCertificate::fromPath(part + u"/*"_s, QSsl::Pem,
                                                      QSslCertificate::PatternSyntax::Wildcard);
        }
    }
    return certificates;
}

// Runs anew for each https request, so a change in the environment or in the certificate files
// takes effect with the next one.
QSslConfiguration tls_configuration(const QList<QSslCertificate>& extra_ca)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Stated outright because the default configuration is shared by the whole process and other
    // code can change it. Verification must stay on: the sslErrors handler in send only records
    // errors and relies on Qt to fail the handshake.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::SecureProtocols);
    const QList<QSslCertificate> added = extra_ca + environment_ca();
    if (!added.isEmpty()) {
        // Set together with the system's roots: adding to the default list alone would stop
        // Qt from loading those roots when they are needed.
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + added);
    }
    return tls;
}

// True when at least one error is of one of the given kinds; an empty error list gives false.
bool has_any(const QList<QSslError>& errors, std::initializer_list<QSslError::SslError> kinds)
{
    return std::any_of(errors.begin(), errors.end(), [&](const QSslError& error) {
        return std::find(kinds.begin(), kinds.end(), error.error()) != kinds.end();
    });
}

// Qt's own error strings name the whole address, and the Gemini address holds the key, so
// every text here is our own.
QString certificate_failure(const QList<QSslError>& errors)
{
    // A handshake can report several errors at once, and the first group that matches gives the
    // text. A certificate that is both self-signed and expired is therefore called not trusted,
    // since renewing its dates alone would not make it acceptable.
    if (has_any(errors, {QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
                         QSslError::UnableToGetIssuerCertificate,
                         QSslError::UnableToGetLocalIssuerCertificate,
                         QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted,
                         QSslError::CertificateRejected, QSslError::InvalidCaCertificate})) {
        return QCoreApplication::translate("km::names", "the service's certificate is not trusted");
    }
    if (has_any(errors, {QSslError::CertificateExpired, QSslError::CertificateNotYetValid})) {
        return QCoreApplication::translate(
            "km::names", "the service's certificate has expired or is not yet valid");
    }
    if (has_any(errors, {QSslError::CertificateRevoked})) {
        return QCoreApplication::translate("km::names",
                                           "the service's certificate has been revoked");
    }
    if (has_any(errors, {QSslError::HostNameMismatch})) {
        return QCoreApplication::translate("km::names",
                                           "the service's certificate is made out to another host");
    }
    // Reached with an empty list as well, when the handshake failed without a certificate error,
    // for instance because the two sides share no protocol version.
    return QCoreApplication::translate("km::names",
                                       "a secure connection to the service could not be set up");
}

QString network_failure(QNetworkReply::NetworkError error, const QList<QSslError>& ssl_errors,
                        int timeout_ms)
{
    switch (error) {
        // Our own aborts end with this same code, so send must rule out a stop and both cut-offs
        // before it asks for this text. What remains is the transfer timeout, shown in seconds:
        // 1500 ms reads as 1.5.
        case QNetworkReply::OperationCanceledError:  // how Qt ends a transfer that timed out
        case QNetworkReply::TimeoutError:
            return QCoreApplication::translate("km::names",
                                               "the connection timed out (no data for %1 seconds)")
                .arg(timeout_ms / 1000.0);
        case QNetworkReply::ConnectionRefusedError:
            return QCoreApplication::translate("km::names", "the service refused the connection");
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError:
            return QCoreApplication::translate(
                "km::names", "the service closed the connection before it answered");
        case QNetworkReply::HostNotFoundError:
            return QCoreApplication::translate(
                "km::names", "the service's server could not be found (is the computer online?)");
        case QNetworkReply::SslHandshakeFailedError:
            // The one case that needs the collected errors, because the code itself says only that
            // the handshake failed.
            return certificate_failure(ssl_errors);
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return QCoreApplication::translate("km::names", "the network is not available");
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return QCoreApplication::translate("km::names", "the network proxy could not be used");
        default:
            return QCoreApplication::translate("km::names", "could not reach the service");
    }
}

// The names that stand for this computer by convention; what they resolve to is checked
// all the same, since a hosts file or a resolver may send them anywhere.
bool is_loopback_name(const QString& host)
{
    const QString name = host.toLower();
    // A trailing dot marks a fully qualified name and is accepted. The dot in front of the suffix
    // matters: "api.localhost" passes, while "mylocalhost" and "localhost.example.com" do not.
    return name == u"localhost"_s || name == u"localhost."_s || name.endsWith(u".localhost"_s) ||
           name.endsWith(u".localhost."_s);
}

bool is_loopback(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped) {
        return (ipv4 >> 24) == 127;
    }
    return !address.isNull() && address.isLoopback();
}

QString plain_http_refused()
{
    return QCoreApplication::translate("km::names",
                                       "plain http is allowed only to this computer (localhost, "
                                       "127.0.0.1, ::1); another computer needs an https:// "
                                       "address");
}

// Blocks until the lookup ends. A failed lookup gives an empty list, which plain_http_target
// treats as a refusal.
QList<QHostAddress> system_resolver(const QString& host)
{
    return QHostInfo::fromName(host).addresses();
}

QString http_failure(int status, const QByteArray& sent_phrase)
{
    // HTTP/2 answers carry no reason phrase at all.
    QString phrase = QString::fromUtf8(sent_phrase).simplified();
    if (phrase.isEmpty()) {
        phrase = standard_reason_phrase(status);
    }
    // The phrase goes in last, so a "%1" sent by a server is not taken for a place marker.
    return u"HTTP Error %1: %2"_s.arg(status).arg(phrase);
}

// One request: a POST when there is a body, else a GET.
QByteArray send(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                const std::optional<QByteArray>& body, const QList<QSslCertificate>& extra_ca,
                int timeout_ms, int answer_timeout_ms, const std::stop_token& stop)
{
    // Checked before the address, since looking up a name may block and cannot be interrupted from
    // here.
    throw_if_stopped(stop);
    const QUrl target = plain_http_target(url, system_resolver);
    // The order of these locals matters, as they are destroyed in reverse: the stop callback and
    // the timer go before the reply they point to, the reply before its manager, and the loop
    // last, as the receiver of queued aborts. A manager of its own for each call keeps it on the
    // calling thread and shares no cookies or connections.
    QEventLoop loop;
    QNetworkAccessManager manager;

    QNetworkRequest request(target);
    // Restarts whenever data moves, so it limits silence and not the total time; a slow but steady
    // answer is left to the deadline timer below.
    request.setTransferTimeout(timeout_ms);
    // Following a redirect could carry the headers, and a key in them, to an address that was
    // never checked. A 3xx thus arrives as an ordinary status and becomes an HttpError below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (url.scheme().toLower() == u"https"_s) {
        request.setSslConfiguration(tls_configuration(extra_ca));
    }
    if (body) {
        // Unbuffered, so Qt reads the one-shot body itself; it then needs the length up front.
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    }
    // Applied after Content-Length, and a repeated name replaces the earlier value, so the
    // caller's entry wins and the last of two equal names is the one sent.
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }

    // The manager owns the body device as its parent and deletes it at the end of this function;
    // the reply belongs to the unique_ptr.
    const std::unique_ptr<QNetworkReply> reply(
        body ? manager.post(request, new OneShotBody(*body, &manager)) : manager.get(request));
    QList<QSslError> ssl_errors;
    // Collected only to word the failure; they are never ignored.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors,
                     [&ssl_errors](const QList<QSslError>& errors) { ssl_errors += errors; });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // An answer without end, or one that drips, is cut off: neither may hold the run or
    // the memory for longer than an answer can need.
    enum class CutOff { no, too_large, too_slow } cut_off = CutOff::no;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress,
                     [&cut_off, reply = reply.get()](qint64 received, qint64) {
                         // A count of 8388608 bytes still passes and 8388609 aborts. The first
                         // reason to cut off is kept, so a late timer cannot change the text the
                         // user sees.
                         if (received > MAX_ANSWER_BYTES && cut_off == CutOff::no) {
                             cut_off = CutOff::too_large;
                             reply->abort();
                         }
                     });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&cut_off, reply = reply.get()] {
        if (cut_off == CutOff::no) {
            cut_off = CutOff::too_slow;
            reply->abort();
        }
    });
    // Bounds the whole exchange from here on, connecting included, however steadily data arrives.
    // Zero or a negative value becomes 1 ms, which cuts off almost at once and does not mean "no
    // limit".
    deadline.start(std::max(answer_timeout_ms, 1));
    // The stop comes from another thread; the abort must happen on this one, in its loop.
    const std::stop_callback abort_on_stop(stop, [&loop, reply = reply.get()] {
        QMetaObject::invokeMethod(
            &loop, [reply] { reply->abort(); }, Qt::QueuedConnection);
    });
    // A quit() sent before exec() is lost, so entering the loop with a finished reply would wait
    // for a signal that has already been sent.
    if (!reply->isFinished()) {
        loop.exec();
    }
    // Comes first because an aborted reply carries an error that network_failure would word as a
    // time-out.
    throw_if_stopped(stop);
    if (cut_off == CutOff::too_large) {
        throw NetworkError(
            QCoreApplication::translate(
                "km::names", "the service's answer was larger than %1 MB, so it was cut off")
                .arg(MAX_ANSWER_BYTES / (1024 * 1024)));
    }
    if (cut_off == CutOff::too_slow) {
        throw NetworkError(QCoreApplication::translate(
                               "km::names", "the service gave no whole answer within %1 seconds")
                               .arg(answer_timeout_ms / 1000.0));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Looked at before reply->error(), because Qt reports a 404 or a 500 as an error too, and the
    // answer's body would be lost in a NetworkError. The range also catches a 301, which Qt does
    // not count as an error here.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        throw HttpError(
            status.toInt(),
            http_failure(
                status.toInt(),
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()),
            reply->readAll());
    }
    // Also catches a connection that broke after a 2xx status had arrived, so half a body is never
    // returned as a whole one.
    if (reply->error() != QNetworkReply::NoError) {
        // The flag lets a caller tell a server that is not running from other failures without
        // comparing translated text.
        throw NetworkError(network_failure(reply->error(), ssl_errors, timeout_ms),
                           reply->error() == QNetworkReply::ConnectionRefusedError);
    }
    if (!status.isValid()) {
        throw NetworkError(QCoreApplication::translate("km::names", "the service sent no answer"));
    }
    // Nothing has been read from the reply until now, so this is the body from its first byte.
    return reply->readAll();
}

}  // namespace

QString standard_reason_phrase(int status)
{
    // Built on the first call, with C++ guarding that step against other threads, and only read
    // from then on.
    static const QHash<int, QString> phrases = {
        {300, u"Multiple Choices"_s},
        {301, u"Moved Permanently"_s},
        {302, u"Found"_s},
        {303, u"See Other"_s},
        {304, u"Not Modified"_s},
        {307, u"Temporary Redirect"_s},
        {308, u"Permanent Redirect"_s},
        {400, u"Bad Request"_s},
        {401, u"Unauthorized"_s},
        {402, u"Payment Required"_s},
        {403, u"Forbidden"_s},
        {404, u"Not Found"_s},
        {405, u"Method Not Allowed"_s},
        {406, u"Not Acceptable"_s},
        {408, u"Request Timeout"_s},
        {409, u"Conflict"_s},
        {410, u"Gone"_s},
        {411, u"Length Required"_s},
        {413, u"Content Too Large"_s},
        {414, u"URI Too Long"_s},
        {415, u"Unsupported Media Type"_s},
        {422, u"Unprocessable Content"_s},
        {425, u"Too Early"_s},
        {429, u"Too Many Requests"_s},
        {451, u"Unavailable For Legal Reasons"_s},
        {500, u"Internal Server Error"_s},
        {501, u"Not Implemented"_s},
        {502, u"Bad Gateway"_s},
        {503, u"Service Unavailable"_s},
        {504, u"Gateway Timeout"_s},
        {505, u"HTTP Version Not Supported"_s},
        {529, u"Site Overloaded"_s},  // Anthropic's "overloaded" answer
    };
    if (const auto it = phrases.find(status); it != phrases.end()) {
        return *it;
    }
    // Integer division gives the class of a code without an entry: 418 becomes 4, "Client Error",
    // and 520 becomes 5, "Server Error". A 200 also ends here, as "Success".
    switch (status / 100) {
        case 1:
            return u"Informational"_s;
        case 2:
            return u"Success"_s;
        case 3:
            return u"Redirection"_s;
        case 4:
            return u"Client Error"_s;
        case 5:
            return u"Server Error"_s;
        default:
            return u"Unknown Status"_s;
    }
}

void check_address(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https"_s && scheme != u"http"_s)) {
        throw AddressRefused(QCoreApplication::translate(
            "km::names", "the service's address is not a web address (http:// or https://)"));
    }
    // Applies to https as well, and comes before the loopback rule so that it holds for each kind
    // of address.
    if (!url.userInfo().isEmpty()) {
        throw AddressRefused(QCoreApplication::translate(
            "km::names",
            "the service's address holds a user name or password, which would travel with "
            "every request; leave them out"));
    }
    if (scheme == u"http"_s) {
        const QHostAddress literal(url.host());
        if (literal.isNull() ? !is_loopback_name(url.host()) : !is_loopback(literal)) {
            throw AddressRefused(plain_http_refused());
        }
    }
}

QUrl plain_http_target(const QUrl& url, const HostResolver& resolve)
{
    check_address(url);
    // A numeric http host has just been found to be loopback by check_address and needs no lookup.
    // An https host keeps its name, which the certificate is compared with.
    if (url.scheme().toLower() != u"http"_s || !QHostAddress(url.host()).isNull()) {
        return url;
    }
    const QList<QHostAddress> addresses = resolve(url.host());
    if (addresses.isEmpty() ||
        !std::all_of(addresses.begin(), addresses.end(),
                     [](const QHostAddress& address) { return is_loopback(address); })) {
        throw AddressRefused(plain_http_refused());
    }
    // The connection goes to the address that was checked: no second lookup can send it
    // elsewhere.
    QUrl target = url;
    target.setHost(addresses.first().toString());
    return target;
}

QByteArray https_post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                      const QByteArray& body, const QList<QSslCertificate>& extra_ca,
                      int timeout_ms, const std::stop_token& stop, int answer_timeout_ms)
{
    // An empty body still makes a POST, because send asks whether a body is present and not how
    // long it is. Mind the order: send takes both time-outs side by side before the stop token,
    // and two swapped ints would compile without a word.
    return send(url, headers, body, extra_ca, timeout_ms, answer_timeout_ms, stop);
}

QByteArray https_get(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                     const QList<QSslCertificate>& extra_ca, int timeout_ms,
                     const std::stop_token& stop, int answer_timeout_ms)
{
    return send(url, headers, std::nullopt, extra_ca, timeout_ms, answer_timeout_ms, stop);
}

}  // namespace km::names
