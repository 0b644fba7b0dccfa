// What the host program does with a document: load it (a description or a saved document) and describe
// its composition.
#pragma once

#include <string>

class IDataBase;

namespace corvane::tools {

// Opens `path` in the running session: a saved document or a document description, told apart by the file's
// first bytes (the name only chooses the message for a file that is neither). The document's database; nil,
// with `error` saying why, when the path is no regular file that can be read (a folder, a device), is larger
// than the largest input of its kind (refused before it is read), or is not a valid document.
IDataBase* LoadDocument(const std::string& path, std::string* error);

// The composition of a document as text, composing every story:
//   pages: N
//   stories: N
//   story S: P paragraphs, L lines[, R table rows], overset: no | overset: C characters from index I
//   page N frame F story S column C: L lines[, R table rows][, K footnote lines][, K table lines][, keeps overridden]
// Stories are numbered in the document's story list, text frames in each page's drawing order, all from 1.
// Lines are text lines; a table counts its rows (and, as table lines, the lines of its cells' text). "keeps
// overridden": a line of the column breaks a keep option because nothing else fitted.
std::string DescribeDocument(IDataBase* db);

}  // namespace corvane::tools
