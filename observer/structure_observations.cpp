// Path resolution, iteration order, editing of containers, the library's
// exceptions and its version macros.
#include "groups.h"
#include "samples.h"

#include <json/json.h>

#include <memory>
#include <string>

namespace observer {

namespace {

// Returns a new value on each call, so an observation can edit it without affecting others. The
// null root turns into an object at the first key. The keys "10" and "9" tell text order, where
// "10" comes first, from numeric order.
Json::Value document() {
  Json::Value root;
  root["b"]["list"][0] = "first";
  // Index 1 is left out on purpose: the list gets size 3 with a gap that is written as null.
  root["b"]["list"][2] = "third";
  root["a"] = 1;
  root["c"] = Json::Value(Json::objectValue);
  root["10"] = "ten";
  root["9"] = "nine";
  root[""] = "empty key";
  return root;
}

// The arguments fill the % places of the path from left to right; a default-made PathArgument
// stands for none.
std::string resolved(const std::string& path, const Json::PathArgument& a1 = {},
                     const Json::PathArgument& a2 = {}) {
  Json::Path made(path, a1, a2);
  // resolve returns a reference into the document, which is a temporary here. It lives until the
  // end of this statement, so the result must be turned into text within it.
  return compact(made.resolve(document()));
}

// Prints key, name and index for objects and arrays alike. An object's member has no position and
// an array's element has no name, so the line also records what the library returns in those
// cases.
std::string members(const Json::Value& value) {
  std::string text;
  for (auto it = value.begin(); it != value.end(); ++it)
    text += "[" + compact(it.key()) + " " + it.name() + " " +
            std::to_string(it.index()) + "]";
  return text;
}

} // namespace

// These are macros, so they give the version of the headers compiled against, which need not be
// that of the library linked at run time.
void observeVersion(Recorder& recorder) {
  recorder.observe("version.JSONCPP_VERSION_STRING",
                   [] { return std::string(JSONCPP_VERSION_STRING); });
  recorder.observe("version.numbers", [] {
    return std::to_string(JSONCPP_VERSION_MAJOR) + "." +
           std::to_string(JSONCPP_VERSION_MINOR) + "." +
           std::to_string(JSONCPP_VERSION_PATCH);
  });
  // Printed in decimal: 1.9.6, packed as one byte each for major, minor and patch above a zero
  // byte, would read 17368576.
  recorder.observe("version.JSONCPP_VERSION_HEXA",
                   [] { return std::to_string(JSONCPP_VERSION_HEXA); });
}

void observePath(Recorder& recorder) {
  // Covers an element that exists, the gap at index 1, an index past the end, a missing member, a
  // step into the number a, and several unusual spellings such as a missing leading dot or a dot
  // before a bracket.
  const char* paths[] = {".a", ".b.list[2]", ".b.list[1]", ".b.list[5]", ".missing.x",
                         "a", ".b.list.[0]", "[0]", ".", "", ".10", ".b.list[x]", ".a.b"};
  for (const char* path : paths)
    recorder.observe("path.resolve." + std::string(path), [=] { return resolved(path); });
  recorder.observe("path.resolve.%.b.%", [] {
    // The first % becomes b and the second 0, so this looks up .b.list[0], which holds "first".
    // The index is written 0u because a plain 0 would convert equally well to a null const char*.
    return resolved(".%.list[%]", Json::PathArgument("b"), Json::PathArgument(0u));
  });
  recorder.observe("path.resolve.argument_of_wrong_kind", [] {
    // The bracket asks for an index but is given a name.
    return resolved(".b.[%]", Json::PathArgument("list"));
  });
  recorder.observe("path.resolve_default.missing", [] {
    // With a default, resolve returns a value and not a reference; the default is the result when
    // the path leads nowhere.
    return compact(Json::Path(".missing").resolve(document(), Json::Value("fallback")));
  });
  recorder.observe("path.make.new", [] {
    Json::Value root = document();
    // make creates what is missing on the way and returns a reference to the target, so n becomes
    // {"m":[null,5]}.
    Json::Path(".n.m[1]").make(root) = 5;
    return compact(root);
  });
}

void observeIterators(Recorder& recorder) {
  recorder.observe("iterator.object_members", [] { return members(document()); });
  recorder.observe("iterator.array_members", [] { return members(document()["b"]["list"]); });
  recorder.observe("iterator.getMemberNames", [] {
    std::string text;
    // The loop keeps the returned list of names alive, not the document it came from, which is
    // already gone when the body runs.
    for (const auto& name : document().getMemberNames()) text += "[" + name + "]";
    return text;
  });
  recorder.observe("iterator.null_begin_equals_end", [] {
    Json::Value null;
    return std::string(null.begin() == null.end() ? "true" : "false");
  });
  recorder.observe("iterator.scalar_begin_equals_end", [] {
    Json::Value number(1);
    return std::string(number.begin() == number.end() ? "true" : "false");
  });
  recorder.observe("iterator.distance", [] {
    // Both iterators must come from the same value, hence the named root; document() has six
    // members.
    Json::Value root = document();
    return std::to_string(root.end() - root.begin());
  });
}

// Every observation edits its own copy. None of them catches exceptions: if the library refuses an
// edit by throwing, Recorder::observe records the message as the result, and a crash ends only
// that observation.
void observeEditing(Recorder& recorder) {
  recorder.observe("editing.removeMember", [] {
    Json::Value root = document();
    Json::Value removed;
    bool found = root.removeMember("a", &removed);
    return std::string(found ? "found " : "absent ") + compact(removed) + " " + compact(root);
  });
  recorder.observe("editing.removeMember_missing", [] {
    Json::Value root = document();
    // The marker text shows whether removeMember writes to its output argument when the key is
    // absent.
    Json::Value removed("unchanged");
    bool found = root.removeMember("zz", &removed);
    return std::string(found ? "found " : "absent ") + compact(removed);
  });
  recorder.observe("editing.removeMember_on_null", [] {
    Json::Value null;
    null.removeMember("a");
    return compact(null);
  });
  recorder.observe("editing.removeMember_on_array", [] {
    Json::Value array(Json::arrayValue);
    array.removeMember("a");
    return compact(array);
  });
  // The list has three elements, so this removes the first, then the gap, and last tries the index
  // just past the end.
  for (unsigned index : {0u, 1u, 3u}) {
    recorder.observe("editing.removeIndex." + std::to_string(index), [=] {
      // Copied out of the temporary document, which is gone after this statement.
      Json::Value list = document()["b"]["list"];
      Json::Value removed("unchanged");
      bool found = list.removeIndex(index, &removed);
      return std::string(found ? "found " : "absent ") + compact(removed) + " " + compact(list);
    });
  }
  // From a size of 3, this empties the list, shortens it and makes it longer.
  for (unsigned size : {0u, 1u, 5u}) {
    recorder.observe("editing.resize." + std::to_string(size), [=] {
      Json::Value list = document()["b"]["list"];
      list.resize(size);
      return compact(list);
    });
  }
  recorder.observe("editing.resize_object", [] {
    Json::Value root = document();
    root.resize(1);
    return compact(root);
  });
  recorder.observe("editing.append_to_object", [] {
    Json::Value root = document();
    root.append(1);
    return compact(root);
  });
  recorder.observe("editing.index_string", [] {
    Json::Value text("s");
    return compact(text[0]);
  });
  recorder.observe("editing.key_on_array", [] {
    Json::Value array(Json::arrayValue);
    return compact(array["k"]);
  });
  recorder.observe("editing.clear_array", [] {
    Json::Value list = document()["b"]["list"];
    list.clear();
    // The type's number is added to show whether a cleared array is still an array.
    return compact(list) + " " + std::to_string(list.type());
  });
  recorder.observe("editing.swapPayload_keeps_comments", [] {
    Json::Value a(1), b("x");
    a.setComment(std::string("// a"), Json::commentBefore);
    // Only a has a comment and only b holds "x", so the line shows separately where the value and
    // the comment end up.
    a.swapPayload(b);
    return compact(a) + " " + a.getComment(Json::commentBefore);
  });
}

// The observations that let an exception escape record its message; those with a catch record its
// class, which the message alone would not tell.
void observeExceptions(Recorder& recorder) {
  recorder.observe("exception.asInt_of_string", [] { return std::to_string(Json::Value("x").asInt()); });
  recorder.observe("exception.asString_of_array",
                   [] { return std::string(Json::Value(Json::arrayValue).asString()); });
  recorder.observe("exception.logic_class", [] {
    try {
      Json::Value("x").asInt();
    } catch (const Json::LogicError&) {
      return std::string("Json::LogicError");
    } catch (const Json::Exception&) {
      return std::string("Json::Exception");
    }
    return std::string("nothing thrown");
  });
  recorder.observe("exception.throwRuntimeError", [] {
    // If the library aborts here in place of throwing, the parent records the line as crashed:
    // SIGABRT.
    Json::throwRuntimeError("runtime text");
    return std::string("nothing thrown");
  });
  recorder.observe("exception.throwLogicError", [] {
    Json::throwLogicError("logic text");
    return std::string("nothing thrown");
  });
  recorder.observe("exception.stackLimit_exceeded_class", [] {
    Json::CharReaderBuilder builder;
    // The text below nests four arrays, twice this limit. The result tells an exception from an
    // ordinary rejection with an errors text.
    builder["stackLimit"] = 2;
    std::string text = "[[[[1]]]]";
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    try {
      bool ok = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
      return std::string(ok ? "accepted" : "rejected: " + errors);
    } catch (const Json::RuntimeError& e) {
      return std::string("Json::RuntimeError: ") + e.what();
    }
  });
  recorder.observe("exception.bad_path", [] { return resolved("[x]"); });
  recorder.observe("exception.writer_bad_commentStyle", [] {
    Json::StreamWriterBuilder builder;
    // The setting normally takes a string such as "All" or "None", so a number shows how the
    // writer treats a wrong type.
    builder["commentStyle"] = 3;
    return Json::writeString(builder, Json::Value(1));
  });
}

} // namespace observer
