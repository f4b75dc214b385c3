/*
 * Turns JSON values into references, numbers, colours and rotations for the field codecs. Numeric
 * kinds go through ReadFloats, which reads each component with ReadFloat, while colours first
 * choose a layout by the shape of the value. References take two steps: ReadReferencePath extracts
 * the path and, in a dry run, checks it; ResolveReference then finds the object under the
 * context's root. The code after each context.Fail call relies on that call not returning.
 */
#include "engine/scene/FieldCodec.h"

#include <cctype>
#include <cstdlib>

#include "engine/scene/EulerAngles.h"

namespace tessera::engine {

namespace detail {

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool ReadReferencePath(const nlohmann::json& value, const BindContext& context, std::string& path) {
    if (value.is_null()) {
        return false;
    }
    if (!value.is_string()) {
        context.Fail("expected a path inside the template, got " + value.dump());
    }
    path = value.get<std::string>();
    // Only a dry run checks the path here, and only when the context supplies PathExists;
    // otherwise a bad path surfaces in ResolveReference.
    if (context.DryRun && context.PathExists && !context.PathExists(path)) {
        throw MissingObjectError(context.Describe() + ": no object at " + Quote(path) + " in the template");
    }
    return true;
}

SceneObject& ResolveReference(const std::string& path, const BindContext& context) {
    if (context.Root == nullptr) {
        throw MissingObjectError(context.Describe() +
                                 ": references to objects are only allowed in templates");
    }
    Transform* found = context.Root->GetTransform().Find(path);
    if (found == nullptr) {
        throw MissingObjectError(context.Describe() + ": no object at " + Quote(path) + " in the template");
    }
    return found->Object();
}

float ReadFloat(const nlohmann::json& value, const BindContext& context) {
    const auto read = JsonPrimitiveReader::Float(value);
    if (!read) {
        context.Fail("expected a number, got " + value.dump());
    }
    return *read;
}

// The caller provides room for count floats at out and at least count letters in names, one per
// component. Values are written straight into out.
void ReadFloats(const nlohmann::json& value, const BindContext& context, float* out, int count,
                const char* names) {
    const std::string_view allowed(names, static_cast<std::size_t>(count));
    const auto fault = JsonPrimitiveReader::Components(
        value, allowed, {.TakesList = true, .RequiresEvery = true, .RefusesUnknown = true},
        [&](std::size_t i, const nlohmann::json& component) { out[i] = ReadFloat(component, context); });
    if (!fault) {
        return;
    }
    switch (fault->What) {
        case JsonVectorFault::Kind::UnknownComponent:
            context.Fail("unknown component " + Quote(fault->Component) + " (expected " +
                         std::string(allowed) + ")");
        case JsonVectorFault::Kind::MissingComponent:
            context.Fail("missing component " + Quote(fault->Component) + " in " + value.dump());
        // A wrong shape has no single component to name, so it leaves the switch for the general
        // message below.
        case JsonVectorFault::Kind::WrongShape:
            break;
    }
    context.Fail("expected " + std::to_string(count) + " numbers, got " + value.dump());
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

Color ReadHexColor(const std::string& text, const BindContext& context) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Quote(text));
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The length check above ensures that every i has a partner at i + 1. "#FF8000" gives 255, 128
    // and 0, so about 1.0, 0.502 and 0.0, and alpha keeps its initial 1.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Quote(text));
        }
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}
}  // namespace

Color ReadColor(const nlohmann::json& value, const BindContext& context) {
    // Starts with every channel at 1, so the three-component forms below come out opaque.
    Color color(1.0f);
    if (value.is_string()) {
        return ReadHexColor(value.get<std::string>(), context);
    }
    if (value.is_array() && value.size() == 3) {
        ReadFloats(value, context, &color.x, 3, "rgb");
        return color;
    }
    // Tested before the "a" check, since an x, y, z, w object has no "a" and would otherwise be
    // read as rgb.
    if (value.is_object() && value.contains("x")) {
        ReadFloats(value, context, &color.x, 4, "xyzw");
        return color;
    }
    if (value.is_object() && !value.contains("a")) {
        ReadFloats(value, context, &color.x, 3, "rgb");
        return color;
    }
    // Takes four-element lists and objects with "a"; any other shape also ends here and is
    // reported as not being four numbers.
    ReadFloats(value, context, &color.x, 4, "rgba");
    return color;
}

}  // namespace detail

void ReadRotationField(Quaternion& out, const nlohmann::json& value, const BindContext& context) {
    // Read into a local first, so a bad component leaves out unchanged.
    Vector3 degrees(0.0f);
    detail::ReadFloats(value, context, &degrees.x, 3, "xyz");
    out = QuaternionFromEuler(degrees);
}

}  // namespace tessera::engine
