#pragma once

#include "base/log.h"

#include <QString>
#include <QStringView>

#include <ostream>

// Lets GoogleTest show Qt texts as readable UTF-8 in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(QStringView text, std::ostream* out)
{
    *out << '"' << text.toString().toStdString() << '"';
}

namespace km {

inline void PrintTo(const LogLine& line, std::ostream* out)
{
    static const char* const tags[] = {"normal", "ok", "warn", "path", "section"};
    *out << "{\"" << line.text.toStdString() << "\", " << tags[int(line.tag)] << "}";
}

}  // namespace km
