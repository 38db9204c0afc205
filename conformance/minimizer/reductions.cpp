#include "minimizer/reductions.h"

namespace conformance {

namespace {

// Deeper containers are left whole: the scanner stays off the stack limit.
constexpr int kMaxDepth = 1000;
// Below this size, dropping any run of bytes is cheap enough to try.
constexpr std::size_t kByteStepsUpTo = 64;

bool isSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

struct Node {
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  char type_ = 'o';  // '[', '{', '"', '0' (a number), 'o' (anything else)
  struct Element {
    std::size_t begin_, end_;            // the element, trimmed
    std::size_t valueBegin_, valueEnd_;  // its value (a member's after ':')
  };
  std::vector<Element> elements_;
};

class Scanner {
public:
  explicit Scanner(const std::string& text) : text_(text) {}

  void scan(std::size_t begin, std::size_t end, int depth) {
    trim(begin, end);
    if (begin >= end) return;
    Node node;
    node.begin_ = begin;
    node.end_ = end;
    const char first = text_[begin];
    if (first == '"') node.type_ = '"';
    else if (first == '-' || (first >= '0' && first <= '9')) node.type_ = '0';
    else if ((first == '[' || first == '{') && depth < kMaxDepth) node.type_ = first;
    if (node.type_ == '[' || node.type_ == '{') split(node);
    nodes_.push_back(node);
    const std::vector<Node::Element> elements = node.elements_;
    for (const Node::Element& element : elements)
      scan(element.valueBegin_, element.valueEnd_, depth + 1);
  }

  std::vector<Node> nodes_;  // in pre-order

private:
  void trim(std::size_t& begin, std::size_t& end) const {
    while (begin < end && isSpace(text_[begin])) ++begin;
    while (end > begin && isSpace(text_[end - 1])) --end;
  }

  // The end of the string that starts at at (past its closing quote).
  std::size_t skipString(std::size_t at, std::size_t end) const {
    for (++at; at < end; ++at) {
      if (text_[at] == '\\') ++at;
      else if (text_[at] == '"') return at + 1;
    }
    return end;
  }

  // The elements between the brackets, split at commas outside nesting.
  void split(Node& node) {
    const char close = node.type_ == '[' ? ']' : '}';
    std::size_t end = node.end_;
    if (text_[end - 1] == close && end - 1 > node.begin_) --end;
    std::size_t start = node.begin_ + 1;
    std::size_t colon = std::string::npos;
    int nesting = 0;
    for (std::size_t at = start; at <= end;) {
      if (at == end || (nesting == 0 && text_[at] == ',')) {
        addElement(node, start, at, colon);
        start = at + 1;
        colon = std::string::npos;
        ++at;
        continue;
      }
      const char byte = text_[at];
      if (byte == '"') {
        at = skipString(at, end);
        continue;
      }
      if (byte == '[' || byte == '{') ++nesting;
      else if ((byte == ']' || byte == '}') && nesting > 0) --nesting;
      else if (byte == ':' && nesting == 0 && colon == std::string::npos) colon = at;
      ++at;
    }
  }

  void addElement(Node& node, std::size_t begin, std::size_t end,
                  std::size_t colon) {
    trim(begin, end);
    if (begin >= end) return;
    std::size_t valueBegin = begin;
    if (node.type_ == '{' && colon != std::string::npos && colon < end)
      valueBegin = colon + 1;
    node.elements_.push_back({begin, end, valueBegin, end});
  }

  const std::string& text_;
};

// Drops chunks of [begin, end): halves, then quarters, ... then single bytes.
void addChunks(std::size_t begin, std::size_t end, std::vector<Reduction>& out) {
  const std::size_t size = end - begin;
  for (std::size_t chunk = size / 2 > 0 ? size / 2 : 1;; chunk /= 2) {
    for (std::size_t at = begin; at < end; at += chunk)
      out.push_back({at, at + chunk < end ? at + chunk : end, 0, 0, false});
    if (chunk == 1) break;
  }
}

// Drops runs of elements with the commas between them, halves first.
void addElementDrops(const Node& node, std::vector<Reduction>& out) {
  const std::vector<Node::Element>& elements = node.elements_;
  const std::size_t count = elements.size();
  for (std::size_t chunk = count / 2 > 0 ? count / 2 : 1;; chunk /= 2) {
    for (std::size_t first = 0; first < count; first += chunk) {
      const std::size_t last = first + chunk < count ? first + chunk : count;
      Reduction drop;
      if (last < count) {
        drop.begin_ = elements[first].begin_;
        drop.end_ = elements[last].begin_;
      } else if (first > 0) {
        drop.begin_ = elements[first - 1].end_;
        drop.end_ = elements[count - 1].end_;
      } else {
        drop.begin_ = elements[0].begin_;
        drop.end_ = elements[count - 1].end_;
      }
      out.push_back(drop);
    }
    if (chunk == 1) break;
  }
}

// A chain of containers that each hold one value, as deep nesting is: m of
// its levels peeled at once, half of them first, by the sizes of its first
// level's opening (before the value) and closing (after it).
void addPeels(const Node& root, std::size_t size, std::vector<Reduction>& out) {
  if (root.elements_.size() != 1) return;
  const std::size_t opening = root.elements_[0].valueBegin_ - root.begin_;
  const std::size_t closing = root.end_ - root.elements_[0].valueEnd_;
  if (opening == 0 || root.begin_ != 0 || root.end_ != size) return;
  const std::size_t levels = size / (opening + closing);
  for (std::size_t peeled = levels / 2; peeled > 1; peeled /= 2) {
    Reduction peel;
    peel.begin_ = 0;
    peel.end_ = size;
    peel.from_ = peeled * opening;
    peel.to_ = size - peeled * closing;
    out.push_back(peel);
  }
}

// The values that hold the focus, innermost first, each as the whole text.
void addAroundFocus(const std::vector<Node>& nodes, std::size_t size,
                    std::size_t focus, std::vector<Reduction>& out) {
  if (focus >= size) return;
  std::vector<const Node*> holding;
  for (const Node& node : nodes)
    if (node.begin_ <= focus && focus < node.end_ && node.end_ - node.begin_ < size)
      holding.push_back(&node);
  // Pre-order puts outer values first.
  for (auto it = holding.rbegin(); it != holding.rend(); ++it)
    out.push_back({0, size, (*it)->begin_, (*it)->end_, false});
}

} // namespace

std::vector<Reduction> planReductions(const std::string& text, std::size_t focus) {
  std::vector<Reduction> out;
  Scanner scanner(text);
  scanner.scan(0, text.size(), 0);
  addAroundFocus(scanner.nodes_, text.size(), focus, out);
  Reduction whitespace;
  whitespace.dropWhitespace_ = true;
  out.push_back(whitespace);
  if (!scanner.nodes_.empty()) addPeels(scanner.nodes_.front(), text.size(), out);
  for (const Node& node : scanner.nodes_) {
    if (node.elements_.empty()) continue;
    addElementDrops(node, out);
    for (const Node::Element& element : node.elements_)
      out.push_back({node.begin_, node.end_, element.valueBegin_, element.valueEnd_, false});
  }
  for (const Node& node : scanner.nodes_) {
    if (node.type_ == '"' && node.end_ - node.begin_ > 2)
      addChunks(node.begin_ + 1, node.end_ - 1, out);
    else if (node.type_ == '0' && node.end_ - node.begin_ > 1)
      addChunks(node.begin_, node.end_, out);
  }
  if (text.size() <= kByteStepsUpTo && !text.empty()) addChunks(0, text.size(), out);
  return out;
}

std::string applyReduction(const std::string& text, const Reduction& reduction) {
  if (!reduction.dropWhitespace_)
    return text.substr(0, reduction.begin_) +
           text.substr(reduction.from_, reduction.to_ - reduction.from_) +
           text.substr(reduction.end_);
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
