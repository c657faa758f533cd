#pragma once
// Property-list data from disk is checked before libplist sees it: libplist builds, copies and
// frees its trees recursively, so a small file nested deeply enough overflows the stack, and a
// binary list whose objects share children expands to far more nodes than its bytes suggest.
#include <cstddef>
#include <string>

#include <plist/plist.h>

namespace engine {

struct PlistLimits {
    size_t maxBytes;
    int maxDepth;     // nesting of arrays and dictionaries, the outermost counting 1
    size_t maxNodes;  // values (keys included) in the tree once references are expanded
};

// Empty when the data is within the limits, else why not ("is nested more than 64 deep").
// Data that is not shaped like a property list at all is left for libplist to refuse.
std::string checkPlistShape(const char* data, size_t size, const PlistLimits& limits);

// checkPlistShape, then plist_from_memory. nullptr with *why set ("is not a property list" when
// libplist refuses it); the caller frees the tree.
plist_t parsePlist(const std::string& data, const PlistLimits& limits, std::string* why);

}  // namespace engine
