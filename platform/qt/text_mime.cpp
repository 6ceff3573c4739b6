/*
 * Carries text between bytes and Qt's MIME data. Writing offers the same bytes under two text
 * formats; reading takes the first of these that is present, else Qt's own idea of the text.
 * fetch_text holds the data and postpones the conversion, and text_of runs it at once.
 */
#include "platform/qt/text_mime.hpp"

namespace platform::qt {
namespace {

const QString utf8_text = QStringLiteral("text/plain;charset=utf-8");
const QString plain_text = QStringLiteral("text/plain");

std::string to_string(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

std::unique_ptr<QMimeData> text_mime_data(std::string_view bytes) {
  auto mime = std::make_unique<QMimeData>();
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  mime->setData(utf8_text, data);
  mime->setData(plain_text, data);
  return mime;
}

std::optional<std::string> text_of(const QMimeData* mime) {
  std::optional<FetchedText> text = fetch_text(mime);
  if (!text) return std::nullopt;
  return text->bytes();
}

// QByteArray and QString share their buffers between threads safely; the
// copies here cost a reference count, the conversion is left to `bytes`.
std::optional<FetchedText> fetch_text(const QMimeData* mime) {
  if (!mime) return std::nullopt;
  // The format that names its charset is tried first. One that is present but empty still counts
  // as text, of size 0.
  for (const QString& format : {utf8_text, plain_text}) {
    if (mime->hasFormat(format)) {
      QByteArray data = mime->data(format);
      const auto size = static_cast<std::size_t>(data.size());
      return FetchedText{size, [data = std::move(data)] { return to_string(data); }};
    }
  }
  if (mime->hasText()) {
    QString text = mime->text();
    // Counts UTF-16 units, not the bytes later returned: a euro sign counts 1 here and becomes 3
    // bytes.
    const auto size = static_cast<std::size_t>(text.size());
    return FetchedText{size, [text = std::move(text)] { return to_string(text.toUtf8()); }};
  }
  return std::nullopt;
}

}  // namespace platform::qt
