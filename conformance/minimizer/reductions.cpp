#include "minimizer/reductions.h"

#include <algorithm>

namespace conformance {

namespace {

// Deeper containers are left whole: they are reduced by peeling, and their
// elements would cost the scan memory for nothing.
constexpr std::size_t kMaxDepth = 1000;
// Below this size, dropping any run of bytes is cheap enough to try.
constexpr std::size_t kByteStepsUpTo = 64;

bool isSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

struct Element {
  std::size_t begin_, end_;            // the element, trimmed
  std::size_t valueBegin_, valueEnd_;  // its value (a member's after ':')
};

struct Container {
  std::size_t begin_ = 0, end_ = 0;
  std::size_t first_ = 0, count_ = 0;  // its elements in ScannedText::elements_
};

struct Range {
  std::size_t begin_, end_;
};

} // namespace

// The text's containers in pre-order with their elements, the runs of its
// strings and numbers to shorten, and the values around the focus.
struct ScannedText {
  std::vector<Container> containers_;
  std::vector<Element> elements_;
  std::vector<Range> leaves_;   // contents of strings, digit runs of numbers
  std::vector<Range> holders_;  // values holding the focus, innermost first
  std::size_t steps_ = 0;
};

namespace {

// One pass with a stack of open containers: a closing bracket closes the
// innermost, whatever its type, and the text's end closes every one.
class Scanner {
public:
  Scanner(const std::string& text, std::size_t focus, ScannedText& out)
      : text_(text), focus_(focus), out_(out) {}

  void scan() {
    std::size_t begin = 0, end = text_.size();
    trim(begin, end);
    if (begin < end) noteValue(begin, end);
    for (std::size_t at = 0; at < text_.size(); ++at) {
      ++out_.steps_;
      const char byte = text_[at];
      if (byte == '"') at = skipString(at) - 1;
      else if (byte == '[' || byte == '{') open(at);
      else if ((byte == ']' || byte == '}') && !stack_.empty()) close(at, at + 1);
      else if (byte == ',' && !stack_.empty()) nextElement(at);
      else if (byte == ':' && !stack_.empty() && stack_.back().colon_ == std::string::npos)
        stack_.back().colon_ = at;
    }
    while (!stack_.empty()) close(text_.size(), text_.size());
    std::sort(out_.holders_.begin(), out_.holders_.end(), [](Range a, Range b) {
      return a.begin_ != b.begin_ ? a.begin_ > b.begin_ : a.end_ < b.end_;
    });
  }

private:
  struct Frame {
    char type_;
    bool recorded_;
    std::size_t container_, elementStart_, colon_, mark_;
  };

  void trim(std::size_t& begin, std::size_t& end) {
    while (begin < end && isSpace(text_[begin])) ++begin, ++out_.steps_;
    while (end > begin && isSpace(text_[end - 1])) --end, ++out_.steps_;
  }

  // The end of the string that starts at at (past its closing quote).
  std::size_t skipString(std::size_t at) {
    for (++at; at < text_.size(); ++at) {
      ++out_.steps_;
      if (text_[at] == '\\') ++at;
      else if (text_[at] == '"') return at + 1;
    }
    return text_.size();
  }

  void open(std::size_t at) {
    const bool recorded = stack_.size() < kMaxDepth;
    if (recorded) out_.containers_.push_back({at, at, 0, 0});
    stack_.push_back({text_[at], recorded, out_.containers_.size() - 1, at + 1,
                      std::string::npos, pending_.size()});
  }

  void nextElement(std::size_t at) {
    Frame& frame = stack_.back();
    addElement(frame, frame.elementStart_, at);
    frame.elementStart_ = at + 1;
    frame.colon_ = std::string::npos;
  }

  // Closes the innermost container: its last element ends at at, the
  // container at end.
  void close(std::size_t at, std::size_t end) {
    Frame& frame = stack_.back();
    addElement(frame, frame.elementStart_, at);
    if (frame.recorded_) {
      Container& container = out_.containers_[frame.container_];
      container.end_ = end;
      container.first_ = out_.elements_.size();
      container.count_ = pending_.size() - frame.mark_;
      if (frame.mark_ == 0 && out_.elements_.empty()) out_.elements_.swap(pending_);
      else out_.elements_.insert(out_.elements_.end(), pending_.begin() + frame.mark_,
                                 pending_.end());
      pending_.resize(frame.mark_);
    }
    stack_.pop_back();
  }

  void addElement(const Frame& frame, std::size_t begin, std::size_t end) {
    if (!frame.recorded_) return;
    trim(begin, end);
    if (begin >= end) return;
    std::size_t valueBegin = begin;
    if (frame.type_ == '{' && frame.colon_ != std::string::npos && frame.colon_ < end)
      valueBegin = frame.colon_ + 1;
    pending_.push_back({begin, end, valueBegin, end});
    std::size_t value = valueBegin, valueEnd = end;
    trim(value, valueEnd);
    if (value < valueEnd) noteValue(value, valueEnd);
  }

  // A value: around the focus, or a string or number to shorten.
  void noteValue(std::size_t begin, std::size_t end) {
    if (begin <= focus_ && focus_ < end && end - begin < text_.size())
      out_.holders_.push_back({begin, end});
    const char first = text_[begin];
    if (first == '"' && end - begin > 2) out_.leaves_.push_back({begin + 1, end - 1});
    else if ((first == '-' || (first >= '0' && first <= '9')) && end - begin > 1)
      out_.leaves_.push_back({begin, end});
  }

  const std::string& text_;
  const std::size_t focus_;
  ScannedText& out_;
  std::vector<Frame> stack_;
  std::vector<Element> pending_;  // elements of the open containers, a stack
};

} // namespace

void ReductionPlan::Chunks::reset(std::size_t count) {
  count_ = count;
  chunk_ = count / 2 > 0 ? count / 2 : 1;
  at_ = 0;
}

// Runs of chunk_ items from the front; then chunk_ halves, down to 1.
bool ReductionPlan::Chunks::next(std::size_t& first, std::size_t& last) {
  if (count_ == 0) return false;
  if (at_ >= count_) {
    if (chunk_ == 1) return false;
    chunk_ /= 2;
    at_ = 0;
  }
  first = at_;
  last = std::min(at_ + chunk_, count_);
  at_ += chunk_;
  return true;
}

ReductionPlan::ReductionPlan(const std::string& text, std::size_t focus)
    : text_(text), scanned_(std::make_unique<ScannedText>()) {
  Scanner(text, focus < text.size() ? focus : std::string::npos, *scanned_).scan();
}

ReductionPlan::~ReductionPlan() = default;

std::size_t ReductionPlan::scanSteps() const { return scanned_->steps_; }

bool ReductionPlan::next(Reduction& reduction) {
  while (phase_ != Phase::Done) {
    if (nextIn(phase_, reduction)) return true;
    phase_ = static_cast<Phase>(static_cast<int>(phase_) + 1);
    item_ = 0;
    part_ = 0;
    begun_ = false;
  }
  return false;
}

bool ReductionPlan::nextIn(Phase phase, Reduction& reduction) {
  const std::size_t size = text_.size();
  const ScannedText& scanned = *scanned_;
  switch (phase) {
  case Phase::Focus:
    if (item_ >= scanned.holders_.size()) return false;
    reduction = {0, size, scanned.holders_[item_].begin_, scanned.holders_[item_].end_, false};
    ++item_;
    return true;
  case Phase::Whitespace:
    if (item_++ > 0) return false;
    reduction = Reduction();
    reduction.dropWhitespace_ = true;
    return true;
  case Phase::Peels: {
    // A chain of containers that each hold one value, as deep nesting is:
    // half its levels peeled at once, then a quarter..., by the sizes of
    // its first level's opening (before the value) and closing (after it).
    if (scanned.containers_.empty()) return false;
    const Container& root = scanned.containers_.front();
    if (root.count_ != 1 || root.begin_ != 0 || root.end_ != size) return false;
    const Element& only = scanned.elements_[root.first_];
    const std::size_t opening = only.valueBegin_ - root.begin_;
    const std::size_t closing = root.end_ - only.valueEnd_;
    if (opening == 0) return false;
    if (item_++ == 0) part_ = size / (opening + closing) / 2;
    else part_ /= 2;
    if (part_ <= 1) return false;
    reduction = {0, size, part_ * opening, size - part_ * closing, false};
    return true;
  }
  case Phase::Drops:
    return nextDrop(reduction);
  case Phase::Leaves:
    return nextLeafChunk(reduction);
  case Phase::Bytes: {
    if (size > kByteStepsUpTo) return false;
    if (!begun_) chunks_.reset(size), begun_ = true;
    std::size_t first = 0, last = 0;
    if (!chunks_.next(first, last)) return false;
    reduction = {first, last, 0, 0, false};
    return true;
  }
  case Phase::Done:
    break;
  }
  return false;
}

// Per container in pre-order: runs of its elements dropped with the commas
// between them, halves first; then the container replaced by each value.
bool ReductionPlan::nextDrop(Reduction& reduction) {
  const ScannedText& scanned = *scanned_;
  while (item_ < scanned.containers_.size()) {
    const Container& container = scanned.containers_[item_];
    if (!begun_) chunks_.reset(container.count_), begun_ = true;
    std::size_t first = 0, last = 0;
    if (chunks_.next(first, last)) {
      const Element* elements = scanned.elements_.data() + container.first_;
      const std::size_t count = container.count_;
      if (last < count) reduction = {elements[first].begin_, elements[last].begin_, 0, 0, false};
      else if (first > 0)
        reduction = {elements[first - 1].end_, elements[count - 1].end_, 0, 0, false};
      else reduction = {elements[0].begin_, elements[count - 1].end_, 0, 0, false};
      return true;
    }
    // This container's values, then the next container's drops.
    if (part_ < container.count_) {
      const Element& element = scanned.elements_[container.first_ + part_++];
      reduction = {container.begin_, container.end_, element.valueBegin_,
                   element.valueEnd_, false};
      return true;
    }
    ++item_;
    part_ = 0;
    begun_ = false;
  }
  return false;
}

bool ReductionPlan::nextLeafChunk(Reduction& reduction) {
  const ScannedText& scanned = *scanned_;
  while (item_ < scanned.leaves_.size()) {
    const Range leaf = scanned.leaves_[item_];
    if (!begun_) chunks_.reset(leaf.end_ - leaf.begin_), begun_ = true;
    std::size_t first = 0, last = 0;
    if (chunks_.next(first, last)) {
      reduction = {leaf.begin_ + first, leaf.begin_ + last, 0, 0, false};
      return true;
    }
    ++item_;
    begun_ = false;
  }
  return false;
}

std::vector<Reduction> planReductions(const std::string& text, std::size_t focus) {
  std::vector<Reduction> out;
  ReductionPlan plan(text, focus);
  Reduction reduction;
  while (plan.next(reduction)) out.push_back(reduction);
  return out;
}

std::size_t reducedSize(std::size_t size, const Reduction& reduction) {
  if (reduction.dropWhitespace_) return std::string::npos;
  return reduction.begin_ + (reduction.to_ - reduction.from_) + (size - reduction.end_);
}

std::string applyReduction(const std::string& text, const Reduction& reduction) {
  if (!reduction.dropWhitespace_) {
    std::string out;
    out.reserve(reducedSize(text.size(), reduction));
    out.append(text, 0, reduction.begin_);
    out.append(text, reduction.from_, reduction.to_ - reduction.from_);
    out.append(text, reduction.end_, std::string::npos);
    return out;
  }
  std::string out;
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    if (inString && byte == '\\' && at + 1 < text.size()) {
      out += byte;
      out += text[++at];
      continue;
    }
    if (byte == '"') inString = !inString;
    if (inString || !isSpace(byte)) out += byte;
  }
  return out;
}

} // namespace conformance
