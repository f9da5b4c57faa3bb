// The database engine keeps names in its single-byte character set,
// Latin-1; the window's texts are Qt's.
#pragma once

#include <QString>
#include <string>

namespace dabra {

inline QString Qs(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// At most `length` characters of a text, in the engine's character set.
inline std::string Latin1(const QString& text, int length) { return text.left(length).toLatin1().toStdString(); }

}  // namespace dabra
