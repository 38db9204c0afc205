// The documents of a run, from the command line's PATH arguments or from the
// corpus that ships with the runner.
#ifndef CONFORMANCE_CORPUS_H_INCLUDED
#define CONFORMANCE_CORPUS_H_INCLUDED

#include "model/document.h"

#include <string>
#include <vector>

namespace conformance {

// Each PATH in turn: a file is one document (whatever its name), a directory
// contributes its *.json entries, not recursively, sorted bytewise by name.
// An entry that is no regular file (a FIFO, a socket, a directory, a
// dangling or looping link, a device) is a document with unreadable_ set,
// which the run reports as not read. A file found twice (the same device
// and inode) is kept once, and duplicates say so. False with a message when a
// PATH cannot be read, is neither a file nor a directory, or holds no
// *.json entry. `recursive`: a directory's subdirectories are walked too,
// hidden ones included and symbolic links to directories not followed (no
// cycles), its *.json entries sorted bytewise by their path under PATH,
// which is their key_.
bool collectDocuments(const std::vector<std::string>& paths, bool recursive,
                      std::vector<DocumentRef>& documents,
                      std::vector<Duplicate>& duplicates, std::string& error);

// The bundled corpus: installed beside the program
// (<prefix>/share/jsoncpp-conformance/corpus), else the source tree's the
// program was built from. Empty when neither exists.
std::string findBundledCorpus();

} // namespace conformance

#endif // CONFORMANCE_CORPUS_H_INCLUDED
