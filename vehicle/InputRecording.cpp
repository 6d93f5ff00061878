/*
 * Turns an InputRecording into bytes and back, and answers questions about a loaded one. toBytes()
 * appends the fields through Writer and ends with a hash of what came before; fromBytes() checks
 * the start mark, version and hash, in that order, and then reads the same fields in the same
 * order through Reader, which throws InputRecordingError at the first thing that does not fit. The
 * format carries no field names, so a write function and its read function must change together.
 * save() and load() put files round this, and poseChecksum() gives the sums that recorder and
 * playback compare.
 */
#include "vehicle/InputRecording.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace veh {
namespace {

constexpr char kMagic[8] = {'D', 'R', 'I', 'F', 'T', 'I', 'N', 'P'};
constexpr std::size_t kMaxText = 64 * 1024;  // a key name or a script line is far shorter
constexpr float kLongestFrame = 10.0f;        // seconds; a frame's time step beyond it is damage

// 64-bit FNV-1a: the xor comes before the multiplication. The file's closing hash and the pose
// sums both come from here, so a change would make existing recordings unreadable and their sums
// differ.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Pointer flags of a frame.
enum : std::uint8_t {
  // A bit tells the reader that an optional part follows, save kPointerPresent, which is the value
  // itself. A new flag must also widen the mask of 63, the sum of these six, in readFrame().
  kPointerMoved = 1,
  kPointerPressed = 2,
  kPointerPresent = 4,
  kScrolled = 8,
  kScreenResized = 16,
  kHasPose = 32,
};

// Appends little-endian values; a value's bytes go in at once rather than one push at a time,
// as a race's recording of some 400 kB is written at every finish.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;
  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u32(std::uint32_t v) { put(v, 4); }
  void u64(std::uint64_t v) { put(v, 8); }
  void i32(std::int32_t v) { u32(std::uint32_t(v)); }
  void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
  void text(const std::string& s) {
    u32(std::uint32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }

 private:
  void put(std::uint64_t v, std::size_t count) {
    std::uint8_t little[8];
    // Low byte first whatever the machine's own order: 258 in four bytes gives 2, 1, 0, 0.
    for (std::size_t i = 0; i < count; ++i) little[i] = std::uint8_t(v >> (8 * i));
    bytes.insert(bytes.end(), little, little + count);
  }
};

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw InputRecordingError(fmt::format("{}: damaged input recording: {} (at byte {})", name_, what, at_));
  }
  void need(std::size_t count, const char* what) const {
    // Written as a subtraction so that a huge count cannot wrap round. at_ stays within the size
    // because the reads call need() before they move it.
    if (bytes_.size() - at_ < count) fail(fmt::format("the file ends inside {}", what));
  }
  std::uint8_t u8(const char* what) {
    need(1, what);
    return bytes_[at_++];
  }
  std::uint32_t u32(const char* what) {
    need(4, what);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[at_++]) << (8 * i);
    return v;
  }
  std::uint64_t u64(const char* what) {
    need(8, what);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(bytes_[at_++]) << (8 * i);
    return v;
  }
  std::int32_t i32(const char* what) { return std::int32_t(u32(what)); }
  float f32(const char* what) {
    float v = std::bit_cast<float>(u32(what));
    // Refusing NaN and infinity here lets the range checks further on work, since a NaN would slip
    // past a test such as dt < 0 || dt > 10.
    if (!std::isfinite(v)) fail(fmt::format("{} is not a finite number", what));
    return v;
  }
  std::string text(const char* what) {
    std::uint32_t size = u32(what);
    if (size > kMaxText) fail(fmt::format("{} is {} bytes long (at most {})", what, size, kMaxText));
    need(size, what);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    return s;
  }
  // A count of items each at least minBytes long: more than the rest of the file holds is damage,
  // found before anything is allocated for them.
  std::uint32_t count(const char* what, std::size_t minBytes) {
    std::uint32_t n = u32(what);
    // The 64-bit product cannot overflow for the small sizes used here. With 40 bytes left and
    // minBytes 8, a count of 5 passes and 6 fails.
    if (std::uint64_t(n) * minBytes > bytes_.size() - at_)
      fail(fmt::format("it claims {} {}, more than the rest of the file holds", n, what));
    return n;
  }
  PressChange press(const char* what) {
    std::uint8_t v = u8(what);
    if (v > std::uint8_t(PressChange::UpDown)) fail(fmt::format("{} has the unknown value {}", what, v));
    return PressChange(v);
  }
  std::size_t at() const { return at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
  std::size_t at_ = 0;
};

void writePairs(Writer& w, const std::vector<std::pair<std::string, std::string>>& pairs) {
  w.u32(std::uint32_t(pairs.size()));
  for (auto& [key, value] : pairs) {
    w.text(key);
    w.text(value);
  }
}

std::vector<std::pair<std::string, std::string>> readPairs(Reader& r, const char* what) {
  std::vector<std::pair<std::string, std::string>> pairs(r.count(what, 8));
  for (auto& [key, value] : pairs) {
    key = r.text(what);
    value = r.text(what);
  }
  return pairs;
}

void writePref(Writer& w, const eng::PrefEntry& entry) {
  w.text(entry.key);
  if (auto* i = std::get_if<std::int32_t>(&entry.value)) {
    w.u8(0);
    w.i32(*i);
  } else if (auto* f = std::get_if<float>(&entry.value)) {
    w.u8(1);
    w.f32(*f);
  } else {
    w.u8(2);
    w.text(std::get<std::string>(entry.value));
  }
}

eng::PrefEntry readPref(Reader& r) {
  eng::PrefEntry entry;
  entry.key = r.text("a stored key");
  switch (r.u8("a stored value's kind")) {
    case 0: entry.value = r.i32("a stored int"); break;
    case 1: entry.value = r.f32("a stored float"); break;
    case 2: entry.value = r.text("a stored string"); break;
    default: r.fail(fmt::format("the stored key \"{}\" has an unknown kind", entry.key));
  }
  return entry;
}

void writeFrame(Writer& w, const RecordedInputFrame& f) {
  w.f32(f.dt);
  w.f32(f.time);
  w.u32(std::uint32_t(f.keys.size()));
  for (auto& [name, change] : f.keys) {
    w.text(name);
    w.u8(std::uint8_t(change));
  }
  w.u32(std::uint32_t(f.axes.size()));
  for (auto& [name, value] : f.axes) {
    w.text(name);
    w.f32(value);
  }
  // The tests here and the ones guarding the writes below must agree, or the reader takes the next
  // field's bytes for the wrong part.
  std::uint8_t flags = (f.pointerPosition ? kPointerMoved : 0) | (f.pointerButton ? kPointerPressed : 0) |
                       (f.pointerPresent ? kPointerPresent : 0) | (f.scroll != 0 ? kScrolled : 0) |
                       (f.screenSize ? kScreenResized : 0) | (f.pose ? kHasPose : 0);
  w.u8(flags);
  if (f.pointerPosition) {
    w.f32(f.pointerPosition->x);
    w.f32(f.pointerPosition->y);
  }
  if (f.pointerButton) w.u8(std::uint8_t(*f.pointerButton));
  if (f.scroll != 0) w.f32(f.scroll);
  if (f.screenSize) {
    w.i32(f.screenSize->x);
    w.i32(f.screenSize->y);
  }
  for (float v : {f.driving.throttle, f.driving.brake, f.driving.steer, f.driving.handbrake}) w.f32(v);
  w.u32(std::uint32_t(f.actions.size()));
  for (auto& action : f.actions) w.text(action);
  if (f.pose) {
    for (int i = 0; i < 3; ++i) w.f32(f.pose->position[i]);
    for (int i = 0; i < 4; ++i) w.f32(f.pose->rotation[i]);
  }
}

RecordedInputFrame readFrame(Reader& r, std::size_t index) {
  const std::string where = fmt::format("frame {}", index);
  RecordedInputFrame f;
  f.dt = r.f32("a frame's time step");
  if (f.dt < 0 || f.dt > kLongestFrame) r.fail(fmt::format("{} has a time step of {} s", where, f.dt));
  f.time = r.f32("a frame's game time");
  // At least 5 bytes a key: 4 for the name's length and 1 for the change. An axis needs 8, its
  // value being a 4-byte float.
  f.keys.resize(r.count("keys", 5));
  for (auto& [name, change] : f.keys) {
    name = r.text("a key name");
    change = r.press("a key's change");
  }
  f.axes.resize(r.count("axes", 8));
  for (auto& [name, value] : f.axes) {
    name = r.text("an axis name");
    value = r.f32("an axis value");
  }
  std::uint8_t flags = r.u8("a frame's pointer flags");
  if (flags & ~std::uint8_t(63)) r.fail(fmt::format("{} has unknown flags {}", where, flags));
  if (flags & kPointerMoved) {
    // Read into variables first: the order in which a call's arguments are evaluated is not fixed,
    // so x and y could change places.
    float x = r.f32("the pointer's position");
    float y = r.f32("the pointer's position");
    f.pointerPosition = glm::vec2(x, y);
  }
  if (flags & kPointerPressed) f.pointerButton = r.press("the pointer's button");
  f.pointerPresent = (flags & kPointerPresent) != 0;
  if (flags & kScrolled) f.scroll = r.f32("the scroll");
  if (flags & kScreenResized) {
    int width = r.i32("the screen size");
    int height = r.i32("the screen size");
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536)
      r.fail(fmt::format("{} has a screen of {}x{} pixels", where, width, height));
    f.screenSize = glm::ivec2(width, height);
  }
  f.driving.throttle = r.f32("the driving input");
  f.driving.brake = r.f32("the driving input");
  f.driving.steer = r.f32("the driving input");
  f.driving.handbrake = r.f32("the driving input");
  f.actions.resize(r.count("script commands", 4));
  for (auto& action : f.actions) action = r.text("a script command");
  if (flags & kHasPose) {
    RecordedPose pose;
    for (int i = 0; i < 3; ++i) pose.position[i] = r.f32("the car's position");
    for (int i = 0; i < 4; ++i) pose.rotation[i] = r.f32("the car's rotation");
    f.pose = pose;
  }
  return f;
}

constexpr std::size_t kMaxPartColors = 256;  // material slots of one part
constexpr float kLargestPartScale = 1000.0f;

void writeLook(Writer& w, const std::string& car, const std::vector<RecordedPart>& look) {
  w.text(car);
  w.u32(std::uint32_t(look.size()));
  for (auto& part : look) {
    w.text(part.mesh);
    for (int i = 0; i < 3; ++i) w.f32(part.position[i]);
    for (int i = 0; i < 4; ++i) w.f32(part.rotation[i]);
    for (int i = 0; i < 3; ++i) w.f32(part.scale[i]);
    w.u32(std::uint32_t(part.colors.size()));
    for (auto& color : part.colors)
      for (int i = 0; i < 4; ++i) w.f32(color[i]);
  }
}

void readLook(Reader& r, std::string& car, std::vector<RecordedPart>& look) {
  car = r.text("the car's name");
  // 48 bytes for a part without mesh name or colours: 4 for the name's length, 12, 16 and 12 for
  // position, rotation and scale, 4 for the colour count.
  look.resize(r.count("parts of the car's look", 48));
  for (std::size_t p = 0; p < look.size(); ++p) {
    RecordedPart& part = look[p];
    part.mesh = r.text("a part's mesh");
    for (int i = 0; i < 3; ++i) part.position[i] = r.f32("a part's position");
    for (int i = 0; i < 4; ++i) part.rotation[i] = r.f32("a part's rotation");
    for (int i = 0; i < 3; ++i) part.scale[i] = r.f32("a part's scale");
    float turn = glm::length(glm::vec4(part.rotation.x, part.rotation.y, part.rotation.z, part.rotation.w));
    // A length of 1.005 passes as rounding; 1.02 or a rotation of four zeros fails.
    if (std::abs(turn - 1.0f) > 0.01f) r.fail(fmt::format("part {} of the car's look has no rotation of unit length", p));
    for (int i = 0; i < 3; ++i)
      if (std::abs(part.scale[i]) > kLargestPartScale)
        r.fail(fmt::format("part {} of the car's look is scaled by {}", p, part.scale[i]));
    part.colors.resize(r.count("a part's colours", 16));
    if (part.colors.size() > kMaxPartColors)
      r.fail(fmt::format("part {} of the car's look has {} colours (at most {})", p, part.colors.size(), kMaxPartColors));
    for (auto& color : part.colors)
      for (int i = 0; i < 4; ++i) color[i] = r.f32("a part's colour");
  }
}

// Rounds to a whole number of steps, halves away from zero: 1.23456 in steps of 0.0001 gives
// 12346. The division is done in double, as a float quotient would lose digits far from the
// origin.
std::int64_t quantize(float value, float step) { return std::int64_t(std::llround(double(value) / double(step))); }

}  // namespace

std::string InputRecording::setting(const std::string& name) const {
  for (auto& [key, value] : settings)
    if (key == name) return value;
  return "";
}

double InputRecording::duration() const {
  double seconds = 0;
  for (auto& frame : frames) seconds += frame.dt;
  return seconds;
}

std::optional<RecordedPose> InputRecording::poseAt(double seconds) const {
  // The binary search needs frame times that do not go down, which fromBytes() checks. It finds
  // the first frame at or after the moment asked for; past the last frame there is no pose.
  auto after = std::lower_bound(frames.begin(), frames.end(), seconds,
                                [](const RecordedInputFrame& f, double t) { return double(f.time) < t; });
  if (after == frames.end() || !after->pose) return std::nullopt;
  // With no earlier pose to blend from, the found one is used if it is at most 0.1 s ahead: with a
  // first pose at 3.0 s, 2.95 gets it and 2.5 gets nothing. The test on the times also keeps the
  // division below from being by zero.
  if (after == frames.begin() || !std::prev(after)->pose || after->time <= std::prev(after)->time) {
    if (double(after->time) - seconds > 0.1) return std::nullopt;  // before the first pose
    return after->pose;
  }
  const RecordedInputFrame& before = *std::prev(after);
  // Between frames at 2.00 and 2.02 s, 2.015 gives a share of 0.75; slerp then turns evenly along
  // the arc.
  float share = float((seconds - double(before.time)) / double(after->time - before.time));
  return RecordedPose{glm::mix(before.pose->position, after->pose->position, share),
                      glm::slerp(before.pose->rotation, after->pose->rotation, share)};
}

std::vector<std::uint8_t> InputRecording::toBytes() const {
  Writer w;
  w.bytes.reserve(4096 + 64 * frames.size());  // a frame with a pose and no keys takes 58 bytes
  w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
  w.u32(kFormatVersion);
  w.text(sceneName);
  w.i32(sceneIndex);
  w.u64(seed);
  writePairs(w, settings);
  writePairs(w, physics);
  w.u32(std::uint32_t(content.size()));
  for (auto& [file, hash] : content) {
    w.text(file);
    w.u64(hash);
  }
  w.u32(std::uint32_t(profile.size()));
  for (auto& entry : profile) writePref(w, entry);
  w.u32(std::uint32_t(frames.size()));
  for (auto& frame : frames) writeFrame(w, frame);
  w.u32(std::uint32_t(secondChecksums.size()));
  for (auto sum : secondChecksums) w.u64(sum);
  w.text(result);
  writeLook(w, car, look);
  // The hash is worked out before its own bytes are appended, so it covers what stands from the
  // mark to the look.
  w.u64(fnv1a(w.bytes));
  return std::move(w.bytes);
}

InputRecording InputRecording::fromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    throw InputRecordingError(name + ": not an input recording of this game (it does not start as one does)");
  // 8 bytes of mark, 4 of version and 8 of hash: below 20 the spans taken from the data would run
  // into each other or outside it.
  if (bytes.size() < sizeof kMagic + 4 + 8)
    throw InputRecordingError(name + ": damaged input recording: the file is cut short");
  // The version is looked at ahead of the hash so that a file of another format is reported as
  // that and not as damaged.
  Reader head(bytes.subspan(sizeof kMagic, 4), name);
  std::uint32_t version = head.u32("the format version");
  if (version < kOldestFormatRead || version > kFormatVersion)
    throw InputRecordingError(fmt::format("{}: an input recording of format {}; this build reads formats {} to {}",
                                          name, version, kOldestFormatRead, kFormatVersion));
  auto body = bytes.first(bytes.size() - 8);
  Reader tail(bytes.last(8), name);
  if (tail.u64("the checksum") != fnv1a(body))
    throw InputRecordingError(name + ": damaged input recording: its checksum does not match its contents "
                                     "(the file was cut short or changed)");

  Reader r(body, name);
  // This reader starts at byte 0 and steps over the header, so the positions in its messages count
  // from the start of the file.
  r.need(sizeof kMagic + 4, "the header");
  for (std::size_t i = 0; i < sizeof kMagic + 4; ++i) r.u8("the header");
  InputRecording rec;
  rec.sceneName = r.text("the scene name");
  rec.sceneIndex = r.i32("the scene index");
  if (rec.sceneIndex < 0) r.fail(fmt::format("the scene index is {}", rec.sceneIndex));
  rec.seed = r.u64("the seed");
  rec.settings = readPairs(r, "settings");
  rec.physics = readPairs(r, "physics settings");
  rec.content.resize(r.count("content files", 12));
  for (auto& [file, hash] : rec.content) {
    file = r.text("a content file's name");
    hash = r.u64("a content file's hash");
  }
  // 9 bytes at least: 4 for the key's length, 1 for the kind, 4 for a number or an empty string's
  // length.
  rec.profile.resize(r.count("stored keys", 9));
  for (auto& entry : rec.profile) entry = readPref(r);
  // 34 is a floor, not the exact size: a frame with nothing optional takes 37 bytes, so no whole
  // recording is turned away.
  rec.frames.resize(r.count("frames", 34));
  for (std::size_t i = 0; i < rec.frames.size(); ++i) {
    rec.frames[i] = readFrame(r, i);
    // Equal times pass, as frames may go by while game time stands still; poseAt() searches on
    // this order.
    if (i > 0 && rec.frames[i].time < rec.frames[i - 1].time)
      r.fail(fmt::format("frame {} ends at {} s of game time, before the frame ahead of it", i, rec.frames[i].time));
  }
  rec.secondChecksums.resize(r.count("second checksums", 8));
  for (auto& sum : rec.secondChecksums) sum = r.u64("a second's checksum");
  rec.result = r.text("the result");
  // Formats before 3 end with the result; their car and look stay empty.
  if (version >= 3) readLook(r, rec.car, rec.look);
  if (r.at() != body.size()) r.fail(fmt::format("{} bytes follow the recording", body.size() - r.at()));
  return rec;
}

void InputRecording::save(const std::string& path) const {
  std::vector<std::uint8_t> bytes = toBytes();
  // The bytes go to a file beside the target and are renamed onto it once complete, so a save that
  // fails while writing leaves an earlier recording at path as it was.
  std::string temporary = path + ".writing";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw InputRecordingError(path + ": cannot write the input recording (the folder is missing or read-only)");
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing brings out a write error while it can still be tested; the stream's destructor
    // would swallow it. The block then closes the file ahead of the rename.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw InputRecordingError(path + ": cannot write the input recording (the disk may be full)");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw InputRecordingError(path + ": cannot put the input recording in place: " + error.message());
  }
}

InputRecording InputRecording::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputRecordingError(path + ": cannot open the input recording");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw InputRecordingError(path + ": cannot read the input recording");
  return fromBytes(bytes, path);
}

// Positions count in steps of 0.0001 and rotation parts in steps of 0.00001, so smaller
// differences mostly give the same sum. Other steps would no longer match the sums in saved
// recordings.
std::uint64_t poseChecksum(const RecordedPose& pose) {
  std::int64_t values[7];
  for (int i = 0; i < 3; ++i) values[i] = quantize(pose.position[i], 1e-4f);
  for (int i = 0; i < 4; ++i) values[3 + i] = quantize(pose.rotation[i], 1e-5f);
  std::uint8_t bytes[7 * 8];
  for (int i = 0; i < 7; ++i)
    for (int b = 0; b < 8; ++b) bytes[i * 8 + b] = std::uint8_t(std::uint64_t(values[i]) >> (8 * b));
  return fnv1a(bytes);
}

}  // namespace veh
