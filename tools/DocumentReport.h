// What the host program does with a document: load it (a description or a saved document) and describe
// its composition.
#pragma once

#include <string>

class IDataBase;

namespace corvane::tools {

// Opens `path` in the running session: a document description (JSON, recognised by its first character
// '{') or a saved document. The document's database; nil, with `error` saying why, when the file cannot be
// read or is not a valid document.
IDataBase* LoadDocument(const std::string& path, std::string* error);

// The composition of a document as text, composing every story:
//   pages: N
//   stories: N
//   story S: P paragraphs, L lines, overset: no | overset: C characters from index I
//   page N frame F story S column C: L lines[, K footnote lines][, K table lines]
// Stories are numbered in the document's story list, frames in each page's drawing order, all from 1.
std::string DescribeDocument(IDataBase* db);

}  // namespace corvane::tools
