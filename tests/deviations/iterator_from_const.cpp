// A mutable iterator can be made from a constant one: the library's
// constructor throws, this one copies the position.
#include <json/json.h>

Json::ValueIterator::ValueIterator(const Json::ValueConstIterator& other)
    : ValueIteratorBase(other) {}
