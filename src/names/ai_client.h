#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace km::names {

/// Where an AI service is reached.
struct AiService {
    /// Scheme, host and port, without a path ("https://api.anthropic.com").
    QString base_url;
    /// Certificates trusted on top of the system trust store; only tests set them, to trust
    /// their own local server. Verification itself can never be turned off.
    QList<QSslCertificate> extra_ca;
    /// Bounds the connection and each wait for data; the request as a whole is unbounded.
    int timeout_ms = 30000;
    /// The job's stop: a request under way is aborted at once, and the call throws
    /// JobStopped. A default token never asks.
    std::stop_token stop;
};

/// The Anthropic Messages API.
AiService claude_service();

/// The Google Gemini API.
AiService gemini_service();

/// Asks Claude for one fake name per real name and gives the names of its answer in its
/// order, however many there are. Looks up ANTHROPIC_API_KEY first and fails with
/// "ANTHROPIC_API_KEY not set" before anything else when it is empty. Makes exactly one
/// POST, no retry. Blocks on a local event loop: job worker threads only. Throws km::Error
/// on any failure (key, network, status, answer); its text never holds the address or key.
QStringList call_claude(const QStringList& real_names, const AiService& service = claude_service());

/// As call_claude, asking Gemini with GEMINI_API_KEY ("GEMINI_API_KEY not set").
QStringList call_gemini(const QStringList& real_names, const AiService& service = gemini_service());

}  // namespace km::names
