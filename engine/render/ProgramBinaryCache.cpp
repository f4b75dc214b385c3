/*
 * Writes linked programs to files and turns them back into GL programs. Store and TryLoad share
 * one field order and find the file through FileFor, so a change to either the format or the
 * naming must be made for both. TryLoad checks the file's structure and checksum first, then the
 * identity, and only then hands the binary to the driver. Each failed check goes through Reject,
 * which removes the file, and TryLoad returns 0 so that the caller can compile instead. Store,
 * TryLoad and ForCurrentContext make GL calls and need the context current.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/runtime/DataDirectory.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Resources.h"
#include "engine/runtime/Settings.h"

namespace tessera::engine {

namespace {

// A cache file: magic and layout version, the identity it was made for (driver and sources'
// hashes), the driver's binary format, the binary, and a checksum of everything before it.
constexpr char Magic[4] = {'T', 'S', 'P', 'B'};
// Raise this when the order or size of the fields changes, so that older files are refused instead
// of misread.
constexpr std::uint32_t LayoutVersion = 1;
// Far above any program of ours; a larger length is a damaged file, not a reason to allocate.
constexpr std::uint32_t LargestBinary = 16u << 20;

// FNV-1a, 64 bits: for file names and checksums, not for secrets.
std::uint64_t Fnv1aBytes(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    // Unsigned, so that a byte of 0x80 or more is not sign-extended and doesn't flip the hash's
    // upper bits.
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Passing an earlier result as hash continues it: hashing "a" and then "b" gives the same as
// hashing "ab".
std::uint64_t Fnv1a(const std::string& text, std::uint64_t hash = 14695981039346656037ull) {
    return Fnv1aBytes(text.data(), text.size(), hash);
}

// Fills from the last digit back and keeps leading zeros: 0x1f becomes 000000000000001f. The fixed
// width lets Identity join two hashes without a separator.
std::string Hex(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = digits[value & 0xf];
    }
    return text;
}

std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text != nullptr ? text : "";
}

// Copies the value's bytes as they lie in memory, so T must be a plain fixed-size type;
// Reader::Read takes them back the same way.
template <class T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads the file's fields in order; any read past the end leaves it failed.
class Reader {
public:
    // Keeps a reference: the bytes must outlive the reader.
    explicit Reader(const std::string& bytes) : _bytes(bytes) {}

    template <class T>
    T Read() {
        T value{};
        if (_at + sizeof value <= _bytes.size()) {
            std::memcpy(&value, _bytes.data() + _at, sizeof value);
        } else {
            _failed = true;
        }
        // Moves on even after a failed read, and the failure sticks, so a caller can read all
        // fields and ask Failed() once. With 6 bytes, a second 4-byte read needs 8, fails and
        // returns 0.
        _at += sizeof value;
        return value;
    }
    std::string ReadText(std::size_t size) {
        // _at may already lie past the end; the min keeps the subtraction from wrapping round to a
        // huge size.
        if (_failed || size > _bytes.size() - std::min(_at, _bytes.size())) {
            _failed = true;
            return {};
        }
        std::string text = _bytes.substr(_at, size);
        _at += size;
        return text;
    }
    bool Failed() const { return _failed; }
    std::size_t Position() const { return _at; }

private:
    const std::string& _bytes;
    std::size_t _at = 0;
    bool _failed = false;
};

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path directory, std::string driver)
    : _directory(std::move(directory)), _driver(std::move(driver)) {}

std::string ProgramBinaryCache::CurrentDriver() {
    return GlString(GL_VENDOR) + " | " + GlString(GL_RENDERER) + " | " + GlString(GL_VERSION) + " | " +
           GlString(GL_SHADING_LANGUAGE_VERSION);
}

// Null means "work without a cache", so the caller must check for it.
std::unique_ptr<ProgramBinaryCache> ProgramBinaryCache::ForCurrentContext() {
    if (Settings::GetOr("ProgramBinaryCache", "true") == "false") {
        return nullptr;
    }
    // Starts at 0 so that a query that sets nothing counts as no formats.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {
        return nullptr;
    }
    try {
        return std::make_unique<ProgramBinaryCache>(DataDirectory::Path() / "cache" / "programs", CurrentDriver());
    } catch (const std::exception& error) {
        // No data directory: shaders are compiled every time, as without a cache.
        Log::Warning(std::string("Shader programs are not cached: ") + error.what());
        return nullptr;
    }
}

std::string ProgramBinaryCache::Identity(const ProgramSource& source) const {
    // Two hashes of the sources, so that a file name's collision is still told apart.
    return _driver + "\n" + Hex(Fnv1a(source.VertexSource)) + Hex(Fnv1a(source.FragmentSource));
}

std::filesystem::path ProgramBinaryCache::FileFor(const ProgramSource& source) const {
    std::uint64_t hash = Fnv1a(_driver);
    hash = Fnv1a(std::string("\n"), hash);
    hash = Fnv1a(source.VertexSource, hash);
    // The zero byte marks where the vertex source ends; without it "ab" with "c" would hash like
    // "a" with "bc".
    hash = Fnv1a(std::string(1, '\0'), hash);
    hash = Fnv1a(source.FragmentSource, hash);
    return _directory / (Hex(hash) + ".bin");
}

void ProgramBinaryCache::Reject(const std::filesystem::path& file, const std::string& why) {
    ++_counts.Rejected;
    Log::Info("Shader program cache: " + file.string() + " " + why + "; compiling from the sources");
    // The error_code form doesn't throw; a file that can't be removed stays and is rejected again
    // on the next attempt.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

std::uint32_t ProgramBinaryCache::TryLoad(const ProgramSource& source) {
    const std::filesystem::path file = FileFor(source);
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        // A missing file is the normal first run, so it is neither logged nor counted as rejected.
        return 0;
    }
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        Reject(file, "can't be read");
        return 0;
    }
    Reader reader(*bytes);
    const std::string magic = reader.ReadText(sizeof Magic);
    const auto version = reader.Read<std::uint32_t>();
    const auto identityLength = reader.Read<std::uint32_t>();
    const std::string identity = reader.ReadText(identityLength);
    const auto format = reader.Read<std::uint32_t>();
    const auto length = reader.Read<std::uint32_t>();
    // A length over the limit reads nothing here and is refused by the check below.
    const std::string binary = length <= LargestBinary ? reader.ReadText(length) : std::string();
    const std::size_t checked = reader.Position();
    const auto checksum = reader.Read<std::uint64_t>();
    // Failed() has to come first: after a short read, checked may lie past the end of the data,
    // and the checksum must not run over it. The size comparison also refuses extra bytes after
    // the checksum.
    if (reader.Failed() || length > LargestBinary || magic != std::string(Magic, sizeof Magic) ||
        version != LayoutVersion || checked + sizeof checksum != bytes->size() ||
        checksum != Fnv1aBytes(bytes->data(), checked)) {
        Reject(file, "is damaged");
        return 0;
    }
    // An intact file can still belong to other sources whose name hash collided.
    if (identity != Identity(source)) {
        Reject(file, "was made by another driver or for other sources");
        return 0;
    }
    // Clears errors left by earlier calls, so that the check after loading sees only this
    // program's.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (glGetError() != GL_NO_ERROR || linked != GL_TRUE) {
        // The program object exists even when its binary was refused, and would leak without this.
        glDeleteProgram(program);
        Reject(file, "was refused by the driver");
        return 0;
    }
    ++_counts.Loaded;
    return program;
}

void ProgramBinaryCache::Store(const ProgramSource& source, std::uint32_t program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::uint32_t>(length) > LargestBinary) {
        return;
    }
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (glGetError() != GL_NO_ERROR || written <= 0) {
        return;
    }
    // The driver may write fewer bytes than it announced; the stored length must match what is
    // really there.
    binary.resize(static_cast<std::size_t>(written));
    const std::string identity = Identity(source);
    std::string file(Magic, sizeof Magic);
    Append(file, LayoutVersion);
    // Each part of variable size is preceded by its length, which tells the reader how much to
    // take.
    Append(file, static_cast<std::uint32_t>(identity.size()));
    file += identity;
    Append(file, static_cast<std::uint32_t>(format));
    Append(file, static_cast<std::uint32_t>(binary.size()));
    file += binary;
    // The checksum is worked out before Append adds it, so it covers exactly the bytes in front of
    // it.
    Append(file, Fnv1aBytes(file.data(), file.size()));
    try {
        std::filesystem::create_directories(_directory);
        WriteFileAtomically(FileFor(source), file);
        ++_counts.Stored;
    } catch (const std::exception& error) {
        // Later programs would probably fail for the same reason, so one warning stands for all of
        // them.
        if (!_storeFailureReported) {
            _storeFailureReported = true;
            Log::Warning(std::string("Shader programs can't be cached: ") + error.what());
        }
    }
}

}  // namespace tessera::engine
