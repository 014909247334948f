// Texts of the string table as Qt strings. The table's texts are the
// program's own bytes; file names may carry any bytes, so both go through
// the local 8-bit decoding that keeps them.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

#include "base/string_table.h"

namespace tqx::ui {

inline QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline QString Text(int id) { return QString::fromUtf8(base::StringOrEmpty(id)); }
inline QString FromPath(const std::filesystem::path& path) { return QString::fromLocal8Bit(path.c_str()); }
inline std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(text.toLocal8Bit().toStdString()); }

}  // namespace tqx::ui
