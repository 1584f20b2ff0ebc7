// Replacing a file so that readers see either the old or the new content, never a part.
#pragma once

#include <string>
#include <string_view>

namespace nimbalo {

// Writes `bytes` to a temporary file in the target's folder and renames it over `path`. When
// `path` is a symbolic link, the file it points to is replaced and the link kept. A new file
// gets `newFileMode` less the umask (0666: the usual permissions), a replaced one keeps its
// own. On any failure the temporary file is removed, the previous file is left as it was,
// and the result is false.
//
// The data is not forced to disk before the rename (that costs milliseconds per file): this
// is for files the program writes again anyway, such as the signatures of every run.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         unsigned newFileMode = 0666);

// The same, and the data and the rename reach the disk before it returns: for files written
// seldom and kept, such as the user's own templates, that a power cut must not leave empty.
// On failure errno tells why.
bool WriteFileDurably(const std::string& path, std::string_view bytes);

}  // namespace nimbalo
