#!/usr/bin/env python3
"""Writes the corpus documents that are too large to read: deep nesting and a
long string. Run from anywhere; the files are written beside this script.

The nesting documents are valid JSON by the grammar of RFC 8259, but section 9
lets a parser limit the depth of nesting, so they are implementation-defined
(i_). The same depth left unclosed must be refused (n_) whatever the limit.
RFC 8259 also lets a parser limit the length of strings (i_).
"""
import os

DEPTH = 100000
STRING_LENGTH = 1000000

DOCUMENTS = {
    'i_structure_nesting_100000_arrays': '[' * DEPTH + ']' * DEPTH,
    # DEPTH objects: the innermost is empty.
    'i_structure_nesting_100000_objects':
        '{"a":' * (DEPTH - 1) + '{}' + '}' * (DEPTH - 1),
    'n_structure_unclosed_100000_arrays': '[' * DEPTH,
    'n_structure_unclosed_100000_objects': '{"a":' * DEPTH,
    # Printable ASCII without quote and backslash, so no escapes.
    'i_string_length_1000000':
        '["' + ''.join(chr(0x20 + i % 95) if chr(0x20 + i % 95) not in '"\\'
                       else 'x' for i in range(STRING_LENGTH)) + '"]',
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, text in DOCUMENTS.items():
        with open(os.path.join(here, name + '.json'), 'wb') as f:
            f.write(text.encode('ascii'))


if __name__ == '__main__':
    main()
