#include "gui_common/latin1_text.h"

namespace guicommon {

// Converts between widget text and 8-bit Latin-1 names: bytes map one to one to characters, and
// text is checked for the first character above U+00FF before it is turned into bytes or refused
// with a message naming that character.
QString FromLatin1(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }

QString FirstNonLatin1(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // Code points 0 to 0xFF are exactly the Latin-1 range.
    if (c.unicode() <= 0xFF) continue;
    // A character outside the basic plane, such as U+1F600, is two UTF-16 units and is returned
    // whole; a lone high surrogate is returned as one unit.
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return text.mid(i, pair ? 2 : 1);
  }
  return {};
}

std::optional<std::string> ToLatin1(const QString& text) {
  // Checked first because `toLatin1` would silently replace an unencodable character with '?'.
  if (!FirstNonLatin1(text).isEmpty()) return std::nullopt;
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QString NonLatin1Message(const QString& text) {
  const QString c = FirstNonLatin1(text);
  if (c.isEmpty()) return {};
  const char32_t code = c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : char32_t(c.at(0).unicode());
  // Upper-case hex padded to four digits: "€" gives "20AC", U+0100 gives "0100", and a five-digit
  // code point keeps all its digits.
  const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  return QStringLiteral("The character \"%1\" (U+%2) cannot be stored: names hold Latin-1 characters only.")
      .arg(c, hex);
}

}  // namespace guicommon
