#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace km {

/// A failure that reaches the user as "Error: " followed by its text, so the text says
/// what went wrong in words a DJ understands. what() is UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

/// The text of any exception, decoded from UTF-8.
inline QString error_text(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

/// Why a file operation failed, in a DJ's words, from the error number the system gave.
QString system_error_text(int error);

}  // namespace km
