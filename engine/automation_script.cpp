/*
 * Plays a script against a world one line at a time: RunScript reads a line, RunLine splits it
 * into words, and Run matches the first word to a command. Commands that prepare the run (seed,
 * clock, advance, store, ad) leave the game unstarted, while those that need it running go through
 * EnsureStarted once their arguments have been checked. Frames pass through ScriptRunner::Frame,
 * so the standing rules of "on" are looked at after each one. A failing step leaves its reason in
 * error_ and answers false, and RunScript stops there and prints it with the line number. pressed_
 * links press, release, drag and the rules, so that two fingers are not mixed.
 */
#include "engine/automation_script.hpp"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <istream>
#include <ostream>

#include "engine/automation.hpp"
#include "engine/automation_ad.hpp"
#include "engine/store.hpp"
#include "engine/input.hpp"

namespace engine::automation {

namespace {

// Used when "until" is given no MAXFRAMES.
constexpr int kDefaultUntilFrames = 600;
constexpr int kDefaultDragSteps = 10;

// The casts matter: isspace is undefined for a negative char, which a UTF-8 byte can be.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The whole word must be the number: "12x", "+5", an empty word and a value too large for T all
// give nothing, and so does "-1" when T is unsigned.
template <class T>
std::optional<T> ParseInt(std::string_view s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Decimal only: strtod would also take "0x10" and "0x1p4".
std::optional<double> ParseReal(std::string_view s) {
  double v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars also reads "inf" and "nan", so a finite value is asked for separately; the end
  // check refuses trailing text such as "1.5s".
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "X,Y" in screen pixels.
std::optional<Vec2> ParsePoint(std::string_view s) {
  // Splits at the first comma, and both sides must be whole numbers: "3,4" is a point, while "3,
  // 4" and "3,4,5" are not and are then taken as object paths.
  size_t comma = s.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto x = ParseReal(s.substr(0, comma));
  auto y = ParseReal(s.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Vec2(float(*x), float(*y));
}

// Also the list of known commands: Run refuses a name without an entry here before it reaches any
// branch, and a name with an entry but no branch of its own would fall through to expect.
const char* kUsage[][2] = {
    {"seed", "seed N"},
    {"clock", "clock YYYY-MM-DD HH:MM:SS"},
    {"advance", "advance SECONDS"},
    {"store", "store KEY TEXT (the rest of the line)"},
    {"ad", "ad watched|closed|unavailable, ad inters shown|unavailable|broken, ad init|login|share ok|fail"},
    {"frames", "frames N"},
    {"seconds", "seconds S"},
    {"until", "until PATH active|inactive|exists|gone [MAXFRAMES]"},
    {"click", "click PATH"},
    {"press", "press PATH"},
    {"release", "release PATH"},
    {"drag", "drag PATH_OR_X,Y PATH_OR_X,Y [STEPS]"},
    {"key", "key NAME"},
    {"dump", "dump PATH"},
    {"tree", "tree [PATH]"},
    {"records", "records"},
    {"expect", "expect PATH FIELD VALUE"},
    {"on", "on PATH active click TARGET"},
    {"off", "off PATH"},
    {"background", "background"},
};

const char* UsageOf(std::string_view command) {
  for (const auto& u : kUsage)
    if (command == u[0]) return u[1];
  return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(Player& player, ScriptHost& host, std::ostream& out)
    : player_(player), host_(host), out_(out) {}

// Answers false so that a caller can record the reason and leave in one statement.
bool ScriptRunner::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// Start is called at most once per runner, since started_ is set before the call. RunScript ends
// at the first failure, so no line runs after a failed start.
bool ScriptRunner::EnsureStarted() {
  if (started_) return true;
  started_ = true;
  std::string why;
  if (!host_.Start(why)) return Fail("the game did not start: " + why);
  return true;
}

// Rules come after the player's frame, so they judge the state that frame has just left.
void ScriptRunner::Frame() {
  player_.Frame();
  ApplyRules();
}

void ScriptRunner::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// A rule clicks once per appearance of its watched object: being missing or inactive arms it, a
// click disarms it, and it stays quiet until the object has gone away again. Paths are looked up
// afresh each time, because objects may come and go between frames.
void ScriptRunner::ApplyRules() {
  World& world = player_.world();
  for (Rule& r : rules_) {
    GameObject* watched = FindPath(world, r.path).object;
    const bool up = watched && watched->activeInHierarchy();
    if (!up) {
      r.armed = true;
      continue;
    }
    // While the script holds a press, the rule waits without losing its arming, so its click
    // cannot cut into that press.
    if (!r.armed || pressed_) continue;
    // Not yet clickable (still opening, covered by its own fade): try again next frame.
    GameObject* target = FindPath(world, r.target).object;
    if (!target) continue;
    std::optional<Vec2> at = ScreenPointOf(*target, nullptr);
    if (!at || !CheckPress(world, *target, *at, true).empty()) continue;
    Input::Of(world).Click(*at);
    // Disarmed only after a click was really sent; the early continues above leave the rule armed
    // for the next frame.
    r.armed = false;
  }
}

// Starts the game even when the script held nothing but preparations, so a start that fails is
// still reported.
bool ScriptRunner::Finish() {
  error_.clear();
  return EnsureStarted();
}

// On a miss the answer is null and error_ is already set, so callers just return false.
GameObject* ScriptRunner::Resolve(const std::string& path) {
  Lookup found = FindPath(player_.world(), path);
  if (!found.object) Fail(fmt::format("no object at \"{}\": {}", path, found.error));
  return found.object;
}

// Turns a command's target into a screen point, or sets error_ and gives nothing. The verb serves
// the message alone, and needClick counts only together with press.
std::optional<Vec2> ScriptRunner::PointFor(const std::string& pathOrPoint, std::string_view verb, bool press,
                                           bool needClick) {
  World& world = player_.world();
  // Coordinates are tried before paths and skip the hit test: a bare point only has to lie on the
  // screen, edges included, so on an 800 pixel wide screen x = 800 still passes.
  if (auto point = ParsePoint(pathOrPoint)) {
    const Screen& screen = Screen::Of(world);
    if (point->x < 0 || point->y < 0 || point->x > float(screen.width()) || point->y > float(screen.height())) {
      Fail(fmt::format("cannot {} {}: it lies off the {}x{} screen", verb, pathOrPoint, screen.width(), screen.height()));
      return std::nullopt;
    }
    return point;
  }
  GameObject* go = Resolve(pathOrPoint);
  if (!go) return std::nullopt;
  std::string why;
  std::optional<Vec2> at = ScreenPointOf(*go, &why);
  if (!at) {
    Fail(fmt::format("cannot {} \"{}\": {}", verb, pathOrPoint, why));
    return std::nullopt;
  }
  // Every target must be live and on the screen; only a press also has to land on it.
  std::string problem = press ? CheckPress(world, *go, *at, needClick) : CheckReachable(world, *go, *at);
  if (!problem.empty()) {
    Fail(fmt::format("cannot {} \"{}\": {}", verb, pathOrPoint, problem));
    return std::nullopt;
  }
  return at;
}

bool ScriptRunner::RunLine(std::string_view line) {
  error_.clear();
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    Token t;
    // The offset into the raw line lets store and expect take the rest of the line as it was
    // written, which the split words no longer show.
    t.begin = i;
    // A quote opens a quoted word only at the word's start: "a b" in quotes is one word, but a
    // quote in the middle of a bare word is an ordinary character and a space still ends that
    // word.
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash takes the next character as it is, so an escaped quote does not close the
        // word; there are no other escapes, and \n gives a plain n.
        if (c == '\\' && i < line.size()) c = line[i++];
        t.text += c;
      }
      if (!closed) return Fail("a quoted word is not closed");
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text += line[i++];
    }
    tokens.push_back(std::move(t));
  }
  // Blank lines and comments succeed without starting the game. A # counts only at the start of
  // the first word, so it cannot follow a command as a remark.
  if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with("#"))) return true;
  return Run(tokens, line);
}

// args[0] is the command, so there must be at least one word; line must be the very text the
// words' offsets were taken from.
bool ScriptRunner::Run(const std::vector<Token>& args, std::string_view line) {
  const std::string& cmd = args[0].text;
  const char* usage = UsageOf(cmd);
  if (!usage) return Fail(fmt::format("unknown command \"{}\"", cmd));
  auto bad = [&]() { return Fail(fmt::format("usage: {}", usage)); };
  auto TooMany = [&]() {
    return Fail(fmt::format("a line runs at most {} frames ({} seconds, a day of play)", kMaxScriptFrames,
                            kMaxScriptSeconds));
  };
  // min and max count the arguments without the command itself: count(2, 3) accepts three or four
  // words.
  auto count = [&](size_t min, size_t max) { return args.size() >= min + 1 && args.size() <= max + 1; };
  World& world = player_.world();

  // What may be set before the game starts.
  if (cmd == "seed") {
    if (!count(1, 1)) return bad();
    // Parsed as unsigned 64 bit, so a negative seed gets the usage message.
    auto n = ParseInt<uint64_t>(args[1].text);
    if (!n) return bad();
    world.random().Seed(*n);
    return true;
  }
  if (cmd == "clock" || cmd == "advance") {
    // Either kind of settable clock will do; exactly one of the two pointers is used below, and a
    // run on another clock is refused.
    auto* script = dynamic_cast<ScriptClock*>(&world.clock());
    auto* fake = dynamic_cast<FakeClock*>(&world.clock());
    if (!script && !fake) return Fail("the device clock of this run cannot be set");
    if (cmd == "clock") {
      // Date and time are two words, joined again below with one space; quoting them together
      // makes one word and is refused.
      if (!count(2, 2)) return bad();
      std::string text = args[1].text + " " + args[2].text;
      DateTime t = DateTime::ParseExactOrMin(text, "yyyy-MM-dd HH:mm:ss");
      // ParseExactOrMin answers a bad text with the minimum date, so that date is accepted only
      // when the text really spells it.
      if (t == DateTime::MinValue() && text != "0001-01-01 00:00:00") return bad();
      script ? script->Set(t) : fake->Set(t);
    } else {
      if (!count(1, 1)) return bad();
      auto s = ParseReal(args[1].text);
      if (!s) return bad();
      // The limit is on the size of the step, so a negative amount within it goes to Advance as
      // well.
      if (std::abs(*s) > kMaxScriptAdvance)
        return Fail(fmt::format("the clock moves at most {} seconds (a hundred years) a line", kMaxScriptAdvance));
      script ? script->Advance(*s) : fake->Advance(*s);
    }
    return true;
  }
  if (cmd == "store") {
    if (args.size() < 3) return bad();
    // Only what an earlier run could have left: once started, the game owns its store.
    if (started_) return Fail("store comes before the game starts");
    // TEXT is the rest of the line, spaces and quotes included (a record's JSON), unless it is
    // one quoted word.
    const bool quoted = args.size() == 3 && args[2].quoted;
    // For example, store K {"a": 1} keeps {"a": 1} with its quotes and space, while store K "a b"
    // stores a b without the quotes.
    world.store().SetString(args[1].text, quoted ? args[2].text : std::string(TrimView(line.substr(args[2].begin))));
    return true;
  }
  if (cmd == "ad") {
    NextAdOutcome& next = NextAdOutcome::Of(world);
    // One word speaks of the rewarded video; the other services need their kind named first.
    if (count(1, 1)) {
      const std::string& what = args[1].text;
      if (what == "watched")
        next.Set(AdOutcome::Watched);
      else if (what == "closed")
        next.Set(AdOutcome::Closed);
      else if (what == "unavailable")
        next.Set(AdOutcome::Unavailable);
      else
        return bad();
      return true;
    }
    if (!count(2, 2)) return bad();
    const std::string& kind = args[1].text;
    const std::string& what = args[2].text;
    if (kind == "inters") {
      if (what == "shown")
        next.inters.Set(IntersOutcome::Shown);
      else if (what == "unavailable")
        next.inters.Set(IntersOutcome::Unavailable);
      else if (what == "broken")
        next.inters.Set(IntersOutcome::Broken);
      else
        return bad();
      return true;
    }
    // An unknown kind leaves the pointer null and ends in the usage message along with a bad ok or
    // fail.
    OneShot<bool>* account = kind == "init" ? &next.init : kind == "login" ? &next.login : kind == "share" ? &next.share : nullptr;
    if (!account || (what != "ok" && what != "fail")) return bad();
    account->Set(what == "ok");
    return true;
  }

  // Everything else runs the game. Arguments are checked first so a bad line starts nothing.
  Input& input = Input::Of(world);
  if (cmd == "frames") {
    if (!count(1, 1)) return bad();
    auto n = ParseInt<int>(args[1].text);
    if (!n || *n < 0) return bad();
    if (*n > kMaxScriptFrames) return TooMany();
    if (!EnsureStarted()) return false;
    Frames(*n);
    return true;
  }
  if (cmd == "seconds") {
    if (!count(1, 1)) return bad();
    auto s = ParseReal(args[1].text);
    if (!s || *s < 0) return bad();
    if (*s > kMaxScriptSeconds) return TooMany();
    if (!EnsureStarted()) return false;
    // Rounds to the nearest frame, so a quotient just under a whole number does not lose one. With
    // a dt of 0.02, 0.5 seconds makes 25 frames, and 0.005 seconds makes none.
    Frames(int(*s / double(player_.dt()) + 0.5));
    return true;
  }
  if (cmd == "until") {
    if (!count(2, 3)) return bad();
    const std::string& state = args[2].text;
    if (state != "active" && state != "inactive" && state != "exists" && state != "gone") return bad();
    int max = kDefaultUntilFrames;
    if (args.size() == 4) {
      auto n = ParseInt<int>(args[3].text);
      if (!n || *n < 0) return bad();
      if (*n > kMaxScriptFrames) return TooMany();
      max = *n;
    }
    if (!EnsureStarted()) return false;
    const std::string& path = args[1].text;
    // A missing object is neither active nor inactive: waiting for "inactive" needs it to exist,
    // and "gone" means it cannot be found, not that it is hidden.
    auto holds = [&]() {
      GameObject* go = FindPath(world, path).object;
      if (state == "exists") return go != nullptr;
      if (state == "gone") return go == nullptr;
      if (!go) return false;
      return go->activeInHierarchy() == (state == "active");
    };
    // Checked before each frame, so a state that already holds costs no frame, and a MAXFRAMES of
    // 0 just tests the present. The check after the loop covers what the last frame did.
    for (int i = 0; i < max && !holds(); ++i) Frame();
    if (holds()) return true;
    GameObject* go = FindPath(world, path).object;
    std::string now = !go ? "it does not exist" : go->activeInHierarchy() ? "it is active" : "it is inactive";
    return Fail(fmt::format("\"{}\" was not {} within {} frames ({})", path, state, max, now));
  }
  if (cmd == "click" || cmd == "press") {
    if (!count(1, 1)) return bad();
    if (!EnsureStarted()) return false;
    if (pressed_) return Fail("a press is still held; release it first");
    // A click needs something there that takes clicks; a press needs only to land on the target.
    auto at = PointFor(args[1].text, cmd, true, cmd == "click");
    if (!at) return false;
    if (cmd == "click") {
      input.Click(*at);
    } else {
      input.PointerDown(*at);
      // Set before the frame below, so the rules already hold back during it; it stays set over
      // later lines until release.
      pressed_ = true;
      pointer_ = *at;
    }
    Frame();
    return true;
  }
  if (cmd == "release") {
    if (!count(1, 1)) return bad();
    if (!EnsureStarted()) return false;
    if (!pressed_) return Fail("no press is held");
    // The finger may lift over something other than the target, so being reachable is enough. When
    // this fails, the press stays held.
    auto at = PointFor(args[1].text, "release on", false, false);
    if (!at) return false;
    input.PointerUp(*at);
    pressed_ = false;
    Frame();
    return true;
  }
  if (cmd == "drag") {
    if (!count(2, 3)) return bad();
    int steps = kDefaultDragSteps;
    if (args.size() == 4) {
      auto n = ParseInt<int>(args[3].text);
      if (!n || *n < 1) return bad();
      if (*n > kMaxScriptFrames) return TooMany();
      steps = *n;
    }
    if (!EnsureStarted()) return false;
    if (pressed_) return Fail("a press is still held; release it first");
    // The start must be hit like a press but need not take clicks, as a draggable thing may not be
    // a button.
    auto from = PointFor(args[1].text, "drag from", true, false);
    if (!from) return false;
    const std::string& target = args[2].text;
    // A target that only shows once something is lifted is looked for again when the drag has
    // begun, as the finger heads for where it is.
    GameObject* hidden = nullptr;
    // Only an object that exists but is inactive counts as hidden; a path that finds nothing goes
    // on to PointFor, which fails with the reason before any press is made.
    if (!ParsePoint(target))
      if (GameObject* go = FindPath(world, target).object; go && !go->activeInHierarchy()) hidden = go;
    std::optional<Vec2> to = hidden ? ScreenPointOf(*hidden) : std::nullopt;
    if (!to) to = PointFor(target, "drag to", false, false);  // or the reason why there is none
    if (!to) return false;
    std::function<std::optional<Vec2>()> landing;
    // Runs once the drag is under way and now demands a reachable target. If it is still hidden,
    // PointFor sets error_, and the false that DragPointer returns carries that reason. Holding
    // target by reference is fine because DragPointer is done before args goes away.
    if (hidden) landing = [this, &target] { return PointFor(target, "drag to", false, false); };
    return DragPointer(input, *from, *to, steps, [this] { Frame(); }, landing);
  }
  if (cmd == "background") {
    if (!count(0, 0)) return bad();
    if (!EnsureStarted()) return false;
    // Paused and resumed at once, with no frame between the two.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    return true;
  }
  if (cmd == "key") {
    if (!count(1, 1)) return bad();
    auto key = KeyByName(args[1].text);
    if (!key) return Fail(fmt::format("no key named \"{}\" (A to Z, Alpha0 to Alpha9, Space, Return, Escape)", args[1].text));
    if (!EnsureStarted()) return false;
    // Down and up both come before the one frame, so a key is not held over several frames.
    input.PressKey(*key);
    input.ReleaseKey(*key);
    Frame();
    return true;
  }
  if (cmd == "dump") {
    if (!count(1, 1)) return bad();
    if (!EnsureStarted()) return false;
    GameObject* go = Resolve(args[1].text);
    if (!go) return false;
    // Invalid UTF-8 in a name or text is replaced; the library's default would throw. The indent
    // of -1 keeps the dump on one line, so a reader can take one line as one answer.
    out_ << Dump(*go).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) << "\n";
    out_.flush();
    return true;
  }
  if (cmd == "tree") {
    if (!count(0, 1)) return bad();
    if (!EnsureStarted()) return false;
    GameObject* top = nullptr;
    // With no path, top stays null and Tree lists every root.
    if (args.size() == 2 && !(top = Resolve(args[1].text))) return false;
    for (const std::string& l : Tree(world, top)) out_ << l << "\n";
    out_.flush();
    return true;
  }
  if (cmd == "records") {
    if (!count(0, 0)) return bad();
    if (!EnsureStarted()) return false;
    for (const auto& [key, text] : host_.Records()) out_ << key << " " << (text ? *text : "(none)") << "\n";
    out_.flush();
    return true;
  }
  if (cmd == "on") {
    if (!count(4, 4) || args[2].text != "active" || args[3].text != "click") return bad();
    if (!EnsureStarted()) return false;
    // A path has at most one rule: a new one replaces the old and goes to the end of the order in
    // which rules are tried.
    std::erase_if(rules_, [&](const Rule& r) { return r.path == args[1].text; });
    rules_.push_back({args[1].text, args[4].text});
    return true;
  }
  if (cmd == "off") {
    if (!count(1, 1)) return bad();
    // Needs no running game, but taking away a rule that is not there is an error, so a mistyped
    // path shows up.
    if (std::erase_if(rules_, [&](const Rule& r) { return r.path == args[1].text; }) == 0)
      return Fail(fmt::format("no rule watches \"{}\"", args[1].text));
    return true;
  }
  // expect
  if (args.size() < 4) return bad();
  if (!EnsureStarted()) return false;
  GameObject* go = Resolve(args[1].text);
  if (!go) return false;
  // The value is the raw rest of the line, so it may hold spaces without quoting. Quotes that are
  // written stay part of it, even around a single word, unlike in store.
  std::string value(TrimView(line.substr(args[3].begin)));
  std::string problem = Expect(*go, args[2].text, value);
  if (!problem.empty()) return Fail(fmt::format("expected {} {}, but {}", args[2].text, value, problem));
  return true;
}

namespace {

// Line may be an empty one; End means nothing was left to read.
enum class LineRead { Line, End, TooLong, Failed };

// One line without its end; a source that never ends a line (a device) or fails to read is
// told apart from the end of the file.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  // Reads from the buffer directly so that the length can be checked byte by byte, before an
  // endless line fills the memory.
  std::streambuf* buf = in.rdbuf();
  if (!buf || !in.good()) return in.bad() ? LineRead::Failed : LineRead::End;
  try {
    for (;;) {
      const int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        // The stream buffer reports a failed read as an end too; the stream itself can tell.
        in.setstate(std::ios::eofbit);
        if (in.bad()) return LineRead::Failed;
        // Text after the last newline still counts as a line; the eofbit set above makes the next
        // call answer End.
        return line.empty() ? LineRead::End : LineRead::Line;
      }
      if (c == '\n') return LineRead::Line;
      // Exactly kMaxScriptLine bytes before the newline are allowed; one more byte gives TooLong.
      if (line.size() >= kMaxScriptLine) return LineRead::TooLong;
      line.push_back(char(c));
    }
  } catch (...) {
    // Covers a buffer that throws while reading as well as running out of memory for the line.
    return LineRead::Failed;
  }
}

}  // namespace

// Returns 0 when every line succeeded and the game started, else 1 after the first failure; later
// lines are then not read.
int RunScript(std::istream& in, std::string_view name, Player& player, ScriptHost& host, std::ostream& out,
              std::ostream& err) {
  ScriptRunner runner(player, host, out);
  std::string line;
  int number = 0;
  for (;;) {
    const LineRead got = ReadLine(in, line);
    if (got == LineRead::End) break;
    // Counted after the End check and before the error cases, so messages name the line being
    // read, starting from 1.
    ++number;
    if (got == LineRead::TooLong) {
      err << name << ":" << number << ": the line is longer than " << kMaxScriptLine << " bytes\n";
      return 1;
    }
    if (got == LineRead::Failed) {
      err << name << ":" << number << ": reading the script failed\n";
      return 1;
    }
    // A byte order mark would otherwise stick to the first word and make its command unknown.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    // Scripts with Windows line ends keep a carriage return before the newline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool ok = runner.RunLine(line);
    if (!ok) err << name << ":" << number << ": " << TrimView(line) << ": " << runner.error() << "\n";
    // A program driving the game line by line reads each answer before it sends the next line.
    out.flush();
    err.flush();
    if (!ok) return 1;
  }
  // Comes after the last line, so its message carries no line number.
  if (!runner.Finish()) {
    err << name << ": " << runner.error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace engine::automation
