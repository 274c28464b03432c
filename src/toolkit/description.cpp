/*
 * Turns a text window description into a Form and its controls. Parse reads the text line by line
 * into nested Blocks of Begin, End and "Key = value" lines, turning each value into a typed Value.
 * Build walks the one top block: it makes intrinsic controls directly and other kinds through
 * registered factories, applies properties through ApplyForm, ApplyCommon and ApplyOwn, and then
 * sets each container's stacking order. Every error is raised as a DescriptionError that carries
 * the source name and line. User-control factories and named pictures live in static registries
 * keyed by lower-cased name; a picture registered as a drawing function is drawn on its first
 * request and then kept.
 */
#include "toolkit/description.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>

#include "platform/ascii.h"
#include "platform/vb_number.h"
#include "toolkit/internal.h"

namespace tk {

// The message reads "source:line: what", e.g. "main.txt:12: bad kind '1x'", and the line is also
// kept in line_.
DescriptionError::DescriptionError(const std::string& source, int line, const std::string& what)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + what), line_(line) {}

namespace {

std::string Lower(std::string s) { return platform::AsciiLower(std::move(s)); }

// Strips ASCII whitespace from both ends. An all-space input ends with b equal to e and gives an
// empty string.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && platform::IsAsciiSpace(s[b])) ++b;
  while (e > b && platform::IsAsciiSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A function-local static is built on first use, so kinds may be registered at any time, even from
// static initialisers.
std::map<std::string, UserControlFactory>& Factories() {
  static std::map<std::string, UserControlFactory> factories;
  return factories;
}

// A picture is held either already drawn or as a pending draw function. NamedPicture replaces the
// function with its result.
struct NamedPictureEntry {
  QImage picture;
  std::function<QImage()> draw;  // until drawn
};

std::map<std::string, NamedPictureEntry>& Pictures() {
  static std::map<std::string, NamedPictureEntry> pictures;
  return pictures;
}

// A parsed property value.
struct Value {
  // Only the field that matches type is meaningful; the others keep their defaults.
  enum Type { kText, kNumber, kColour, kBool, kFont, kList } type = kText;
  std::string text;
  double number = 0;
  Colour colour = 0;
  bool boolean = false;
  FontSpec font;
  std::vector<std::string> list;
};

struct Property {
  std::string key;
  Value value;
  // The source line, kept so that errors raised later during Build still point at the property.
  int line;
};

// One Begin..End block. kind and name keep their written case, and children stay in source order.
struct Block {
  std::string kind;
  std::string name;
  int line = 0;
  std::vector<Property> properties;
  std::vector<Block> children;
};

// Raised by value parsing and conversion, which know no line. Callers catch it and rethrow it
// through Fail with the property's line.
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a quoted text at s[pos] (which is '"'); pos ends after the closing quote.
std::string ReadQuoted(const std::string& s, size_t& pos) {
  std::string out;
  ++pos;
  while (pos < s.size()) {
    if (s[pos] == '"') {
      // A doubled quote inside a text stands for one quote, so "say ""hi""" gives say "hi".
      if (pos + 1 < s.size() && s[pos + 1] == '"') {
        out += '"';
        pos += 2;
        continue;
      }
      ++pos;
      return out;
    }
    out += s[pos++];
  }
  // The end of the string was reached while still inside the quotes.
  throw ValueError("text without its closing quote");
}

void SkipSpaces(const std::string& s, size_t& pos) {
  while (pos < s.size() && platform::IsAsciiSpace(s[pos])) ++pos;
}

// Accepts only a token that the conversion consumes entirely and that is finite. The character
// check then refuses 1e3 or 0x10, whatever the conversion made of them.
bool ParseNumber(const std::string& token, double& out) {
  if (token.empty()) return false;
  const char* begin = token.c_str();
  char* end = nullptr;
  out = platform::StrToDoubleC(begin, &end);
  if (end == begin || *end != '\0' || !std::isfinite(out)) return false;
  // Only plain decimal numbers: no hexadecimal, exponents or words.
  for (char c : token) {
    if (!platform::IsAsciiDigit(c) && c != '-' && c != '+' && c != '.') return false;
  }
  return true;
}

// Splits on runs of ASCII whitespace; an empty or all-space string gives no words.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (true) {
    SkipSpaces(s, pos);
    if (pos >= s.size()) break;
    size_t end = pos;
    while (end < s.size() && !platform::IsAsciiSpace(s[end])) ++end;
    words.push_back(s.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The forms are tried in a fixed order: a leading quote gives text, list or font; then &H gives a
// colour; then True/False; then a number. For example, "Arial" 9 400 0 italic becomes a font.
Value ParseValue(const std::string& raw) {
  Value v;
  if (raw.empty()) throw ValueError("no value");
  if (raw[0] == '"') {
    size_t pos = 0;
    std::string first = ReadQuoted(raw, pos);
    SkipSpaces(raw, pos);
    // Nothing after the closing quote, so this is a plain text.
    if (pos == raw.size()) {
      v.type = Value::kText;
      v.text = first;
      return v;
    }
    // A comma after the first text makes a list. Each later item must be quoted, and a trailing
    // comma fails because nothing follows it.
    if (raw[pos] == ',') {
      v.type = Value::kList;
      v.list.push_back(first);
      while (pos < raw.size()) {
        if (raw[pos] != ',') throw ValueError("a list of texts is separated by commas");
        ++pos;
        SkipSpaces(raw, pos);
        if (pos >= raw.size() || raw[pos] != '"')
          throw ValueError("a list holds quoted texts only");
        v.list.push_back(ReadQuoted(raw, pos));
        SkipSpaces(raw, pos);
      }
      return v;
    }
    // A font: face, size, weight, character set, style words.
    const std::vector<std::string> words = Words(raw.substr(pos));
    if (words.size() < 3) throw ValueError("a font needs its size, weight and character set");
    v.type = Value::kFont;
    v.font = FontSpec{};
    v.font.name = first;
    double size = 0, weight = 0, charset = 0;
    // The size may be fractional (8.25) up to 1000. The weight and character set below must be
    // whole numbers.
    if (!ParseNumber(words[0], size) || size <= 0 || size > 1000) throw ValueError("bad font size");
    if (!ParseNumber(words[1], weight) || weight < 0 || weight > 1000 ||
        weight != std::floor(weight)) {
      throw ValueError("bad font weight");
    }
    if (!ParseNumber(words[2], charset) || charset < 0 || charset > 255 ||
        charset != std::floor(charset)) {
      throw ValueError("bad character set");
    }
    v.font.size = size;
    v.font.weight = static_cast<int>(weight);
    v.font.charset = static_cast<int>(charset);
    for (size_t i = 3; i < words.size(); ++i) {
      const std::string w = Lower(words[i]);
      if (w == "underline") {
        v.font.underline = true;
      } else if (w == "italic") {
        v.font.italic = true;
      } else if (w == "strikethrough") {
        v.font.strikethrough = true;
      } else {
        throw ValueError("unknown font style '" + words[i] + "'");
      }
    }
    return v;
  }
  // Accepts &H with up to 8 hex digits, so the result fits in 32 bits; e.g. &H00FF0000& gives
  // 0xFF0000. A bare "&H" fails the length test and ends as a malformed value.
  if (raw.size() > 2 && (raw[0] == '&') && (raw[1] == 'H' || raw[1] == 'h')) {
    std::string digits = raw.substr(2);
    // The closing '&' is optional.
    if (!digits.empty() && digits.back() == '&') digits.pop_back();
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) {
          return platform::IsAsciiDigit(c) ||
                 (platform::AsciiLower(c) >= 'a' && platform::AsciiLower(c) <= 'f');
        })) {
      throw ValueError("bad colour '" + raw + "'");
    }
    v.type = Value::kColour;
    v.colour = static_cast<Colour>(std::strtoul(digits.c_str(), nullptr, 16));
    return v;
  }
  // True and False match in any case.
  const std::string lower = Lower(raw);
  if (lower == "true" || lower == "false") {
    v.type = Value::kBool;
    v.boolean = lower == "true";
    return v;
  }
  if (ParseNumber(raw, v.number)) {
    v.type = Value::kNumber;
    return v;
  }
  throw ValueError("malformed value '" + raw + "'");
}

// Conversions a property makes of its value.
std::string AsText(const Value& v) {
  if (v.type != Value::kText) throw ValueError("a quoted text was expected");
  return v.text;
}
int AsInt(const Value& v) {
  // True converts to -1 and False to 0, the same values AsStored uses. Any number must be whole
  // and fit in 32 bits.
  if (v.type == Value::kBool) return v.boolean ? -1 : 0;
  if (v.type != Value::kNumber || v.number != std::floor(v.number) || v.number < -2147483648.0 ||
      v.number > 2147483647.0) {
    throw ValueError("a whole number was expected");
  }
  return static_cast<int>(v.number);
}
bool AsBool(const Value& v) {
  if (v.type == Value::kBool) return v.boolean;
  // Only the numbers 0, 1 and -1 pass; 2, for example, is refused.
  if (v.type == Value::kNumber && (v.number == 0 || v.number == -1 || v.number == 1)) {
    return v.number != 0;
  }
  throw ValueError("True or False was expected");
}
Colour AsColour(const Value& v) {
  // Also accepts a whole number from 0 to 4294967295 in place of the &H form.
  if (v.type == Value::kColour) return v.colour;
  if (v.type == Value::kNumber && v.number >= 0 && v.number <= 4294967295.0 &&
      v.number == std::floor(v.number)) {
    return static_cast<Colour>(v.number);
  }
  throw ValueError("a colour (&H00BBGGRR&) was expected");
}
FontSpec AsFont(const Value& v) {
  if (v.type != Value::kFont)
    throw ValueError("a font (\"face\" size weight charset) was expected");
  return v.font;
}
// What draws a named picture the first time it is asked for ("" none); an
// unknown name is reported at once, on the line that names it.
std::function<QImage()> AsPicture(const Value& v) {
  // The name is checked at once, but the returned function looks the picture up again each time it
  // is called.
  const std::string name = AsText(v);
  if (name.empty()) return [] { return QImage(); };
  // The std::invalid_argument thrown for an unknown name reaches Apply, which reports it with the
  // property's line.
  if (!HasPicture(name)) NamedPicture(name);  // throws
  return [name] { return NamedPicture(name); };
}

// Converts a value for a user control's PropertyBag. Colours and booleans become doubles, True
// becoming -1.0, and lists are refused.
PropertyValue AsStored(const Value& v) {
  switch (v.type) {
    case Value::kText:
      return v.text;
    case Value::kNumber:
      return v.number;
    case Value::kColour:
      return static_cast<double>(v.colour);
    case Value::kBool:
      return v.boolean ? -1.0 : 0.0;
    case Value::kFont:
      return v.font;
    case Value::kList:
      break;
  }
  throw ValueError("a stored property holds one value, not a list");
}

// Keys are lower case, and callers look up the lower-cased block kind, so kinds match in any case.
// "form" is listed only so that BuildBlock can refuse it inside a window.
const std::map<std::string, Kind>& IntrinsicKinds() {
  static const std::map<std::string, Kind> kinds = {
      {"form", Kind::kForm},
      {"label", Kind::kLabel},
      {"picturebox", Kind::kPictureBox},
      {"frame", Kind::kFrame},
      {"listbox", Kind::kListBox},
      {"optionbutton", Kind::kOptionButton},
      {"checkbox", Kind::kCheckBox},
      {"commandbutton", Kind::kCommandButton},
      {"image", Kind::kImage},
      {"shape", Kind::kShape},
      {"timer", Kind::kTimer},
      {"slider", Kind::kSlider},
      {"textbox", Kind::kTextBox},
      {"menu", Kind::kMenu},
      {"imagelist", Kind::kImageList},
      {"mscomm", Kind::kMSComm},
  };
  return kinds;
}

// Gives nullptr for kForm and any kind not listed; BuildBlock refuses kForm before calling.
std::unique_ptr<Control> MakeIntrinsic(Kind kind, const std::string& name, int index) {
  switch (kind) {
    case Kind::kLabel:
      return std::make_unique<Label>(name, index);
    case Kind::kPictureBox:
      return std::make_unique<PictureBox>(name, index);
    case Kind::kFrame:
      return std::make_unique<Frame>(name, index);
    case Kind::kListBox:
      return std::make_unique<ListBox>(name, index);
    case Kind::kOptionButton:
      return std::make_unique<OptionButton>(name, index);
    case Kind::kCheckBox:
      return std::make_unique<CheckBox>(name, index);
    case Kind::kCommandButton:
      return std::make_unique<CommandButton>(name, index);
    case Kind::kImage:
      return std::make_unique<Image>(name, index);
    case Kind::kShape:
      return std::make_unique<Shape>(name, index);
    case Kind::kTimer:
      return std::make_unique<Timer>(name, index);
    case Kind::kSlider:
      return std::make_unique<Slider>(name, index);
    case Kind::kTextBox:
      return std::make_unique<TextBox>(name, index);
    case Kind::kMenu:
      return std::make_unique<Menu>(name, index);
    case Kind::kImageList:
      return std::make_unique<ImageList>(name, index);
    case Kind::kMSComm:
      return std::make_unique<MSComm>(name, index);
    default:
      return nullptr;
  }
}

// An ASCII letter or underscore first, then letters, digits or underscores: "_x1" passes, "1x" and
// "a-b" do not.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || !(platform::IsAsciiAlpha(s[0]) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return platform::IsAsciiAlpha(c) || platform::IsAsciiDigit(c) || c == '_';
  });
}

}  // namespace

// Builds a form from the parsed blocks.
class DescriptionLoader {
 public:
  // source_ is used only to prefix error messages.
  explicit DescriptionLoader(std::string source) : source_(std::move(source)) {}

  std::vector<Block> Parse(const std::string& text);
  std::unique_ptr<Form> Build(const Block& top);

 private:
  // Never returns, so the code after each Fail call runs only when its check passed.
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw DescriptionError(source_, line, what);
  }
  void BuildChildren(Form& form, const Block& block, Control* container);
  void BuildBlock(Form& form, const Block& block, Control* container);
  void Apply(Control& c, const Property& p, const std::string& kind_name);
  bool ApplyCommon(Control& c, const std::string& key, const Value& v);
  bool ApplyOwn(Control& c, const std::string& key, const Value& v);
  bool ApplyForm(Form& f, const std::string& key, const Value& v);
  static void Stack(const std::vector<Control*>& children);

  // The name given for the text, such as a resource path.
  std::string source_;
};

std::vector<Block> DescriptionLoader::Parse(const std::string& text) {
  std::vector<Block> top;
  int number = 0;
  size_t pos = 0;
  // The blocks not yet closed, innermost last; each moves into its parent
  // when closed.
  std::vector<Block> building;
  // pos can pass the end after the final line, which ends the loop.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    // A byte order mark at the start of the first line is dropped.
    if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line = line.substr(3);
    line = Trim(line);
    // Comparing after the trim means an indented '#' also starts a comment.
    if (line.empty() || line[0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    // The trimmed line is not empty, so words[0] exists.
    const std::vector<std::string> words = Words(line);
    // "Begin" and "End" are case-sensitive; a line starting "begin" falls to the property branch
    // and fails for lack of '='.
    if (words[0] == "Begin") {
      if (words.size() != 3) Fail(number, "a block opens with 'Begin <Kind> <Name>'");
      if (!IsIdentifier(words[1])) Fail(number, "bad kind '" + words[1] + "'");
      if (!IsIdentifier(words[2])) Fail(number, "bad control name '" + words[2] + "'");
      // A second Begin at the top level, after the first block has closed, is refused.
      if (building.empty() && !top.empty()) Fail(number, "a description holds one window");
      Block b;
      b.kind = words[1];
      b.name = words[2];
      b.line = number;
      building.push_back(std::move(b));
    } else if (words[0] == "End" && words.size() == 1) {
      if (building.empty()) Fail(number, "'End' without a block to close");
      Block done = std::move(building.back());
      building.pop_back();
      // A closed block joins its parent's children, or top when it was outermost.
      if (building.empty()) {
        top.push_back(std::move(done));
      } else {
        building.back().children.push_back(std::move(done));
      }
    } else {
      // The split is at the first '=', so Caption = "a=b" has key Caption and value "a=b".
      const size_t eq = line.find('=');
      if (eq == std::string::npos) Fail(number, "expected 'Name = value', 'Begin' or 'End'");
      const std::string key = Trim(line.substr(0, eq));
      if (!IsIdentifier(key)) Fail(number, "bad property name '" + key + "'");
      if (building.empty()) Fail(number, "a property outside any block");
      Property p;
      p.key = key;
      p.line = number;
      try {
        p.value = ParseValue(Trim(line.substr(eq + 1)));
      } catch (const ValueError& e) {
        // Gives messages such as "f.txt:7: Left: malformed value 'x'".
        Fail(number, key + ": " + e.what());
      }
      building.back().properties.push_back(std::move(p));
    }
    if (end == text.size()) break;
  }
  // Only the innermost open block is reported, at the line of its Begin.
  if (!building.empty()) {
    Fail(building.back().line, "block '" + building.back().name + "' is left open");
  }
  if (top.empty()) Fail(std::max(number, 1), "no window in the description");
  return top;
}

std::unique_ptr<Form> DescriptionLoader::Build(const Block& top) {
  // "form" is matched in any case. The form takes its own properties before any child is built.
  if (Lower(top.kind) != "form") Fail(top.line, "the description must begin with a Form block");
  auto form = std::make_unique<Form>(top.name);
  for (const Property& p : top.properties) Apply(*form, p, "Form");
  BuildChildren(*form, top, form.get());
  return form;
}

void DescriptionLoader::BuildChildren(Form& form, const Block& block, Control* container) {
  // Counting from first restricts the scan to the controls made by this call and its recursion.
  const int first = form.ControlCount();
  for (const Block& child : block.children) BuildBlock(form, child, container);
  // Only the container's direct children take part in its stacking order.
  std::vector<Control*> children;
  for (int i = first; i < form.ControlCount(); ++i) {
    Control& c = form.ControlAt(i);
    // Grandchildren and controls whose widget() is null are left out.
    if (c.Container() == container && c.widget()) children.push_back(&c);
  }
  Stack(children);
}

// The first block of a container lies on top, as in the designer's files;
// labels, images and shapes, which have no window of their own there, lie
// below every control that has one.
void DescriptionLoader::Stack(const std::vector<Control*>& children) {
  // Each raise puts a widget on top, so the last one raised ends topmost. Windowless controls are
  // raised first and windowed ones after, so every windowed control lies above every windowless
  // one.
  auto lightweight = [](const Control* c) { return IsWindowless(c->kind()); };
  for (bool light : {true, false}) {
    // Going in reverse raises the first block last. For children label A, button B and button C
    // the stack from the top is B, C, A.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (lightweight(*it) == light) (*it)->widget()->raise();
    }
  }
}

void DescriptionLoader::BuildBlock(Form& form, const Block& block, Control* container) {
  const std::string kind_lower = Lower(block.kind);
  int index = -1;
  // Index is read before the control exists, because both the duplicate check and the constructor
  // need it. -1 means no Index.
  for (const Property& p : block.properties) {
    if (Lower(p.key) == "index") {
      try {
        index = AsInt(p.value);
      } catch (const ValueError& e) {
        Fail(p.line, std::string("Index: ") + e.what());
      }
      if (index < 0 || index > 32767) Fail(p.line, "Index: out of range");
    }
  }
  // Has compares names ignoring ASCII case, so Text1 and text1 with the same index collide.
  if (form.Has(block.name, index)) {
    Fail(block.line, "a second control '" + block.name +
                         (index >= 0 ? "(" + std::to_string(index) + ")" : "") + "'");
  }
  const auto intrinsic = IntrinsicKinds().find(kind_lower);
  const bool is_menu = intrinsic != IntrinsicKinds().end() && intrinsic->second == Kind::kMenu;
  // A menu may sit in the form or in another menu, and a non-menu may not sit in a menu. Menu in
  // form passes through the form exemption; a button in a menu fails.
  if (is_menu != (container->kind() == Kind::kMenu) && !(is_menu && container == &form)) {
    Fail(block.line, is_menu ? "a menu entry belongs to the window or to another menu"
                             : "'" + container->Name() + "' cannot hold controls");
  }
  // A non-menu also needs a container whose ClientWidget() is not null.
  if (!is_menu && !container->ClientWidget()) {
    Fail(block.line, "'" + container->Name() + "' cannot hold controls");
  }

  std::unique_ptr<Control> control;
  std::vector<const Property*> host;
  if (intrinsic != IntrinsicKinds().end()) {
    if (intrinsic->second == Kind::kForm) Fail(block.line, "a window cannot hold another window");
    control = MakeIntrinsic(intrinsic->second, block.name, index);
    // Every property of an intrinsic control goes to Apply, including Index, which Apply then
    // skips.
    for (const Property& p : block.properties) host.push_back(&p);
  } else {
    const auto factory = Factories().find(kind_lower);
    if (factory == Factories().end()) Fail(block.line, "unknown kind '" + block.kind + "'");
    // Keys that begin with a lower-case letter or "_" are the control's
    // stored properties; the capitalised ones the host's.
    PropertyBag bag;
    for (const Property& p : block.properties) {
      const char first = p.key[0];
      // For example, "caption" goes into the bag and "Left" to the host. Only the first character
      // decides.
      if ((first >= 'a' && first <= 'z') || first == '_') {
        try {
          bag.Set(p.key, AsStored(p.value));
        } catch (const ValueError& e) {
          Fail(p.line, p.key + ": " + e.what());
        }
      } else {
        host.push_back(&p);
      }
    }
    try {
      // The factory gets the bag of stored properties. DescriptionError and bad_alloc pass through
      // unchanged, and any other exception is reported on the block's line.
      control = factory->second(block.name, index, form, container, &bag);
    } catch (const DescriptionError&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;  // memory ran out: no fault of the description
    } catch (const std::exception& e) {
      Fail(block.line, "'" + block.name + "' could not be made: " + e.what());
    }
    if (!control) Fail(block.line, "'" + block.name + "' could not be made");
  }
  Control* c = control.get();
  // A menu entry takes its properties before it joins the window, so that a
  // hidden top-level entry never has the window build a menu bar.
  if (is_menu) {
    for (const Property* p : host) Apply(*c, *p, block.kind);
  }
  // AddControl sets the form, the container and a default tab index equal to the count of earlier
  // tab-indexed controls.
  form.AddControl(std::move(control), container);
  if (!is_menu) {
    // Applying after AddControl lets a TabIndex property overwrite the default that AddControl
    // assigned.
    for (const Property* p : host) Apply(*c, *p, block.kind);
  }
  // Children are built after their container has taken its own properties.
  BuildChildren(form, block, c);
}

void DescriptionLoader::Apply(Control& c, const Property& p, const std::string& kind_name) {
  // Keys are lower-cased, so property names match in any case.
  const std::string key = Lower(p.key);
  // On a form, Index reaches ApplyForm, which does not know it, and is reported as an unknown
  // property.
  if (key == "index" && c.kind() != Kind::kForm) return;  // taken when the control was made
  try {
    bool known = false;
    // A form is handled only by ApplyForm, so Left, Top, Width or Height on a Form are reported as
    // unknown.
    if (auto* f = dynamic_cast<Form*>(&c)) {
      known = ApplyForm(*f, key, p.value);
    } else {
      // Common properties are tried first; ApplyOwn runs only when ApplyCommon returns false.
      known = ApplyCommon(c, key, p.value) || ApplyOwn(c, key, p.value);
    }
    if (!known) Fail(p.line, "unknown property '" + p.key + "' for " + kind_name);
  } catch (const DescriptionError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const ValueError& e) {
    Fail(p.line, p.key + ": " + e.what());
  } catch (const platform::VbError& e) {
    // Fail never returns, so the generic message below is reached only for other VbError numbers.
    if (e.number() == platform::kErrPropertyNotSupported) {
      Fail(p.line, "unknown property '" + p.key + "' for " + kind_name);
    }
    Fail(p.line, p.key + ": " + e.what());
  } catch (const std::exception& e) {
    Fail(p.line, p.key + ": " + e.what());
  }
}

bool DescriptionLoader::ApplyCommon(Control& c, const std::string& key, const Value& v) {
  if (key == "left") {
    c.SetLeft(AsInt(v));
  } else if (key == "top") {
    c.SetTop(AsInt(v));
  } else if (key == "width") {
    c.SetWidth(AsInt(v));
  } else if (key == "height") {
    c.SetHeight(AsInt(v));
  } else if (key == "tag") {
    c.SetTag(AsText(v));
  } else if (key == "tabindex") {
    const int i = AsInt(v);
    if (i < 0) throw ValueError("a TabIndex is 0 or more");
    // The new value is written without renumbering, so two controls may share a tab index; the tab
    // order then breaks ties by the order the controls were added.
    c.TabIndex();      // raises for kinds without one
    c.tab_index_ = i;  // as designed; renumbering is for the program's changes
  } else if (key == "tabstop") {
    c.SetTabStop(AsBool(v));
  } else if (key == "visible") {
    c.SetVisible(AsBool(v));
  } else if (key == "enabled") {
    c.SetEnabled(AsBool(v));
  } else if (key == "tooltiptext") {
    c.SetToolTipText(AsText(v));
  } else if (key == "mousepointer") {
    const int m = AsInt(v);
    // Every accepted value except 99 gives the default pointer; e.g. 11 gives the default.
    if (m < 0 || (m > 15 && m != 99)) throw ValueError("MousePointer is 0 to 15 or 99");
    c.SetPointer(m == 99 ? Pointer::kHand : Pointer::kDefault);
  } else if (key == "mouseicon") {
    // The custom pointer of this program is the pointing hand; a picture of
    // that name, where registered, is only checked to exist.
    const std::string name = AsText(v);
    // "hand" passes in any case without being registered; any other name must be registered, or
    // NamedPicture throws.
    if (Lower(name) != "hand") NamedPicture(name);
  } else {
    return false;
  }
  return true;
}

bool DescriptionLoader::ApplyForm(Form& f, const std::string& key, const Value& v) {
  if (key == "caption") {
    f.SetCaption(AsText(v));
  } else if (key == "tag") {
    f.SetTag(AsText(v));
  } else if (key == "backcolor") {
    f.SetBackColor(AsColour(v));
  } else if (key == "forecolor") {
    f.SetForeColor(AsColour(v));
  } else if (key == "font") {
    f.SetFont(AsFont(v));
  } else if (key == "borderstyle") {
    f.SetBorderStyle(AsInt(v));
  } else if (key == "clientwidth") {
    // Each of ClientWidth and ClientHeight sets one side and keeps the other at its current value.
    f.SetClientSize(AsInt(v), f.ScaleHeight());
  } else if (key == "clientheight") {
    f.SetClientSize(f.ScaleWidth(), AsInt(v));
  } else if (key == "startupposition") {
    const int p = AsInt(v);
    if (p < 0 || p > 3) throw ValueError("StartUpPosition is 0 to 3");
    // Values 1 and 2 centre the window when it is shown; 0 and 3 leave it where it is.
    f.SetCentred(p == 1 || p == 2);
  } else if (key == "minbutton") {
    f.SetMinButton(AsBool(v));
  } else if (key == "maxbutton") {
    f.SetMaxButton(AsBool(v));
  } else if (key == "icon") {
    // The icon is drawn at once, while Image below is handed the function and draws later.
    f.SetIcon(AsPicture(v)());
  } else {
    return false;
  }
  return true;
}

bool DescriptionLoader::ApplyOwn(Control& c, const std::string& key, const Value& v) {
  // Colours and font, for the kinds that have them.
  if (auto* vc = dynamic_cast<VisualControl*>(&c)) {
    // Colours and font are checked by dynamic_cast before the kind switch, for every
    // VisualControl.
    if (key == "backcolor") return vc->SetBackColor(AsColour(v)), true;
    if (key == "forecolor") return vc->SetForeColor(AsColour(v)), true;
    if (key == "font") return vc->SetFont(AsFont(v)), true;
  }
  switch (c.kind()) {
    case Kind::kLabel: {
      // The static_casts in this switch rely on kind() matching the control's class.
      auto& l = static_cast<Label&>(c);
      if (key == "caption") return l.SetCaption(AsText(v)), true;
      if (key == "alignment") {
        const int a = AsInt(v);
        if (a < 0 || a > 2) throw ValueError("Alignment is 0, 1 or 2");
        return l.SetAlignment(static_cast<Alignment>(a)), true;
      }
      if (key == "backstyle") return l.SetBackStyle(AsInt(v)), true;
      return false;
    }
    case Kind::kPictureBox: {
      auto& p = static_cast<PictureBox&>(c);
      if (key == "borderstyle") return p.SetBorderStyle(AsInt(v)), true;
      if (key == "align") return p.SetAlign(AsInt(v)), true;
      if (key == "picture") return p.SetPicture(AsPicture(v)()), true;
      return false;
    }
    case Kind::kFrame: {
      auto& f = static_cast<Frame&>(c);
      if (key == "caption") return f.SetCaption(AsText(v)), true;
      return false;
    }
    case Kind::kListBox: {
      auto& l = static_cast<ListBox&>(c);
      if (key == "list") {
        // A single text adds one row and a list adds each row in order; repeated List lines keep
        // appending.
        if (v.type == Value::kText) return l.AddItem(v.text), true;
        if (v.type != Value::kList) throw ValueError("a list of quoted texts was expected");
        for (const std::string& row : v.list) l.AddItem(row);
        return true;
      }
      return false;
    }
    case Kind::kOptionButton: {
      auto& o = static_cast<OptionButton&>(c);
      if (key == "caption") return o.SetCaption(AsText(v)), true;
      if (key == "value") return o.SetValue(AsBool(v)), true;
      return false;
    }
    case Kind::kCheckBox: {
      auto& b = static_cast<CheckBox&>(c);
      if (key == "caption") return b.SetCaption(AsText(v)), true;
      if (key == "value") {
        const int value = AsInt(v);
        if (value < 0 || value > 2) throw ValueError("Value is 0, 1 or 2");
        return b.SetValue(value), true;
      }
      return false;
    }
    case Kind::kCommandButton: {
      auto& b = static_cast<CommandButton&>(c);
      if (key == "caption") return b.SetCaption(AsText(v)), true;
      if (key == "cancel") return b.SetCancel(AsBool(v)), true;
      return false;
    }
    case Kind::kImage: {
      auto& i = static_cast<Image&>(c);
      if (key == "picture") return i.SetPicture(AsPicture(v)), true;
      if (key == "stretch") return i.SetStretch(AsBool(v)), true;
      return false;
    }
    case Kind::kShape: {
      auto& s = static_cast<Shape&>(c);
      if (key == "shape") return s.SetShape(AsInt(v)), true;
      if (key == "fillcolor") return s.SetFillColor(AsColour(v)), true;
      if (key == "fillstyle") return s.SetFillStyle(AsInt(v)), true;
      if (key == "bordercolor") return s.SetBorderColor(AsColour(v)), true;
      return false;
    }
    case Kind::kTimer: {
      auto& t = static_cast<Timer&>(c);
      if (key == "interval") return t.SetInterval(AsInt(v)), true;
      return false;
    }
    case Kind::kSlider: {
      auto& s = static_cast<Slider&>(c);
      if (key == "min") return s.SetMin(AsInt(v)), true;
      if (key == "max") return s.SetMax(AsInt(v)), true;
      if (key == "value") return s.SetValue(AsInt(v)), true;
      return false;
    }
    case Kind::kTextBox: {
      auto& t = static_cast<TextBox&>(c);
      if (key == "text") return t.SetText(AsText(v)), true;
      if (key == "alignment") return t.SetAlignment(AsInt(v)), true;
      if (key == "locked") return t.SetLocked(AsBool(v)), true;
      if (key == "maxlength") return t.SetMaxLength(AsInt(v)), true;
      if (key == "passwordchar") return t.SetPasswordChar(AsText(v)), true;
      if (key == "appearance") return t.SetAppearance(AsInt(v)), true;
      if (key == "borderstyle") return t.SetBorderStyle(AsInt(v)), true;
      return false;
    }
    case Kind::kMenu: {
      auto& m = static_cast<Menu&>(c);
      if (key == "caption") return m.SetCaption(AsText(v)), true;
      return false;
    }
    case Kind::kImageList: {
      auto& l = static_cast<ImageList&>(c);
      // Each ListImage line appends one picture, in source order.
      if (key == "listimage") return l.Add(AsPicture(v)), true;
      return false;
    }
    case Kind::kMSComm: {
      auto& m = static_cast<MSComm&>(c);
      if (key == "commport") return m.port().SetCommPort(AsInt(v)), true;
      if (key == "settings") return m.port().SetSettings(AsText(v)), true;
      return false;
    }
    default:
      return false;
  }
}

// A later registration of the same kind, in any case, replaces the earlier one. A kind named like
// an intrinsic, such as "label", is never used, because intrinsics are looked up first.
void RegisterUserControl(const std::string& kind, UserControlFactory factory) {
  Factories()[Lower(kind)] = std::move(factory);
}

void RegisterPicture(const std::string& name, const QImage& picture) {
  // Replaces any earlier entry of that name, whether drawn or pending.
  Pictures()[Lower(name)] = NamedPictureEntry{picture, nullptr};
}

void RegisterPicture(const std::string& name, std::function<QImage()> draw) {
  Pictures()[Lower(name)] = NamedPictureEntry{QImage(), std::move(draw)};
}

bool HasPicture(const std::string& name) { return Pictures().count(Lower(name)) > 0; }

QImage NamedPicture(const std::string& name) {
  const auto it = Pictures().find(Lower(name));
  if (it == Pictures().end()) throw std::invalid_argument("unknown picture '" + name + "'");
  NamedPictureEntry& entry = it->second;
  // If draw throws, it is not cleared, so the next request tries again.
  if (entry.draw) {
    entry.picture = entry.draw();
    entry.draw = nullptr;
  }
  return entry.picture;
}

// Parse checks the syntax of the whole text before Build makes any control.
std::unique_ptr<Form> LoadForm(const std::string& text, const std::string& source) {
  DescriptionLoader loader(source);
  const std::vector<Block> blocks = loader.Parse(text);
  if (blocks.size() != 1) {
    throw DescriptionError(source, blocks[1].line, "a description holds one window");
  }
  return loader.Build(blocks.front());
}

std::unique_ptr<Form> LoadFormResource(const std::string& resource_path) {
  QFile file(Q(resource_path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw DescriptionError(resource_path, 0, "the window description cannot be read");
  }
  const QByteArray bytes = file.readAll();
  return LoadForm(bytes.toStdString(), resource_path);
}

}  // namespace tk
