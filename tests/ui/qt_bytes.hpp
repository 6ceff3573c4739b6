// Test support: a text's bytes as Qt holds them, for comparing with what the
// clipboard and the widgets give back.
#pragma once

#include <QByteArray>

#include <string>

namespace corvalin_test {

inline QByteArray bytes(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace corvalin_test
