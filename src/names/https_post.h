#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <stop_token>

namespace km::names {

// The one HTTPS request of an AI call. A detail of ai_client, kept apart so the failure
// texts live in one place; not part of the umbrella header.

/// Sends one POST and gives the whole response body of a 2xx answer. The server's
/// certificate and host name are checked against the system trust store plus `extra_ca`;
/// redirects are not followed; `timeout_ms` bounds the connection and each wait for data.
/// Blocks the calling thread on a local event loop (a QCoreApplication must exist), so call
/// it from a job's worker thread. Throws km::Error with a short text of its own on any
/// failure: "HTTP Error {code}: {reason}" for a status outside 200 to 299 (the standard
/// phrase when the server sent none), otherwise a description of the network failure.
/// The text never holds the address, its query or a header value.
/// When `stop` asks to stop, before or during the request, the request is aborted at once
/// and JobStopped is thrown.
QByteArray https_post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                      const QByteArray& body, const QList<QSslCertificate>& extra_ca,
                      int timeout_ms, const std::stop_token& stop = {});

/// The standard reason phrase of an HTTP status code, or a phrase for its class
/// ("Client Error", ...) when the code has none of its own. Never empty.
QString standard_reason_phrase(int status);

}  // namespace km::names
