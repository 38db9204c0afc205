// The run's results as one JSON document (--json FILE), written without the
// library under examination, so a faulty jsoncpp cannot spoil it.
//
// Format (read back by --baseline and --merge; its fields are listed once,
// in model/results_schema.h, which this sketches):
//   {
//     "format": "jsoncpp-conformance-results", "version": 2,
//     "library": "1.9.5",
//     "profiles": ["rfc8259", "strict", "default", "legacy"],
//     "settings": {"stackLimit": "100000"},      // VALUE texts as given
//     "locale": "C",
//     "shard": {"index": 1, "count": 3, "documents": 212,   // --shard only
//               "inputs": "files: 212 documents, ..."},  // the run's list
//     "documents": [                             // in run order
//       {
//         "file": "n_number_leading_zero.json",  // escaped bytes
//         "path": "corpus/n_number_leading_zero.json",  // relative to the
//                        // PATH given; escaped; only when not "file"
//         "index": 4,            // position in the unsplit run; optional
//                                // when not sharded (then the array's)
//         "expected": "reject",    // accept, reject, either; for a name
//                                  // without prefix, the reference's verdict
//         "size": 3,
//         "head": "012",                         // escaped bytes, <= 200 raw
//         "outcomes": {                          // in profile order
//           "rfc8259": {"outcome": "accepted", "detail": ""}, ...
//         },
//         "roundtrip": {"outcome": "same", "styled": "...",   // escaped
//                       "compact": "...", "detail": "",       // if run
//                       "styled_size": 5, "compact_size": 3},
//         "reference": {"outcome": "rejected", "detail": "..."}, // if run
//         "values": {"outcome": "differ", "path": "/a/3",   // if run;
//                    "library": "...", "reference": "..."},   // escaped
//         "text": {"outcome": "changed", "written": "..."},  // if run;
//                                                            // escaped
//         "not_read": "a FIFO",  // only when the runner could not read it
//         "deviates": true,      // a changed r_ text included
//         "reasons": ["..."],
//         "saved_as": "findings/y_x.json",  // --save-findings; escaped
//         "not_saved": "cannot save ...",  // when --save-findings could not
//         "kind": "accepted: number: leading zero",  // deviating only
//         "grammar_rule": "number: leading zero",  // when the reference refused
//         "expected_by": "reference"  // only when not by the name's prefix
//       }   // and, when set: "over_memory_cap": true in an outcome or the
//           // round trip, "change" in it, "difference" in "values"
//     ],
//     "duplicates": [                            // only when a file was
//       {"path": "b/y_a.json", "same_as": "a/y_a.json"}  // found twice:
//     ],                                         // checked once; escaped
//     "kinds": [                                 // kind.h, first seen first
//       {"kind": "accepted: number: leading zero", "count": 3,
//        "example": "n_number_leading_zero.json",  // escaped bytes
//        "reproducer": "01"}                     // --minimize; escaped
//     ],
//     "summary": {"documents": 212,
//                 "deviations": 8,   // deviating for more than a text
//                 "text_changed": 0, // r_ texts changed
//                 "not_read": 1}     // only when some were not read
//   }
// "path" is a JSON Pointer (RFC 6901), "" for the whole document; "values"
// "library" and "reference" are short texts of the two values (value_text.h).
// Fields marked "escaped bytes" hold the report's escaped form of raw bytes
// (see escape.h), which is plain ASCII and loses nothing; other strings are
// UTF-8, with any invalid byte replaced by U+FFFD.
#ifndef CONFORMANCE_JSON_REPORT_H_INCLUDED
#define CONFORMANCE_JSON_REPORT_H_INCLUDED

#include "model/results.h"

#include <string>

namespace conformance {

// The whole JSON document for the results.
std::string formatJsonReport(const RunResults& results);

// A JSON string literal, quotes included, for UTF-8 text.
std::string jsonString(const std::string& text);

} // namespace conformance

#endif // CONFORMANCE_JSON_REPORT_H_INCLUDED
