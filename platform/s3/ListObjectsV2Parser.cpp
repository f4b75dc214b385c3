/*
 * Turns one page of a bucket listing into an S3ListPage by streaming its XML through expat
 * callbacks that share one ListingState. OnStart pushes an element's name on the path and OnEnd
 * pops it, so the depth at an end tag tells whether the collected text belongs to the page or to
 * the entry being read. The callbacks only note a problem in Failure; Parse throws it after expat
 * has returned, so no exception has to pass through the C library.
 */
#include "platform/s3/ListObjectsV2Parser.h"

#include <expat.h>

#include <charconv>
#include <memory>

#include "platform/s3/ObjectStorageError.h"

namespace tessera::platform {

namespace {

constexpr std::string_view Operation = "listing";

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Elements are matched by their path from the root; the listing nests at most three deep, and
// everything else the service adds (Owner, StorageClass, CommonPrefixes...) is passed over.
struct ListingState {
    // Names of the open elements, root first: ListBucketResult, Contents, Key while a key is being
    // read.
    std::vector<std::string> Path;
    std::string Text;
    S3ListPage Page;
    S3ListedObject Current;
    // A later problem overwrites an earlier one; empty means that none was found.
    std::string Failure;
};

ObjectStorageError InvalidListing(const std::string& detail) {
    return ObjectStorageError::FromTransport(Operation, "InvalidResponse", detail);
}

void OnStart(void* user, const XML_Char* name, const XML_Char**) {
    auto* state = static_cast<ListingState*>(user);
    // The parser is created without namespace handling, so an xmlns attribute on the root leaves
    // its name as plain "ListBucketResult".
    if (state->Path.empty() && std::string_view(name) != "ListBucketResult") {
        state->Failure = "the document is a <" + std::string(name) + ">, not a <ListBucketResult>";
    }
    state->Path.emplace_back(name);
    state->Text.clear();
    if (state->Path.size() == 2 && state->Path[1] == "Contents") {
        // Moving the last entry out leaves its Size behind, so a fresh entry starts here and
        // cannot inherit it.
        state->Current = {};
    }
}

void OnText(void* user, const XML_Char* text, int length) {
    // Expat may deliver one text in several pieces, for example around an entity, so the pieces
    // are joined.
    static_cast<ListingState*>(user)->Text.append(text, static_cast<std::size_t>(length));
}

void EndTopLevel(ListingState& state, const std::string& name) {
    if (name == "IsTruncated") {
        if (state.Text != "true" && state.Text != "false") {
            state.Failure = "IsTruncated is \"" + state.Text + "\", not true or false";
        }
        state.Page.IsTruncated = state.Text == "true";
    } else if (name == "NextContinuationToken") {
        state.Page.NextContinuationToken = state.Text;
    } else if (name == "Contents") {
        if (state.Current.Key.empty()) {
            state.Failure = "an entry of the listing has no Key";
        }
        state.Page.Objects.push_back(std::move(state.Current));
    }
}

void EndContentsField(ListingState& state, const std::string& name) {
    if (name == "Key") {
        state.Current.Key = state.Text;
    } else if (name == "ETag") {
        state.Current.ETag = state.Text;
    } else if (name == "Size") {
        const char* end = state.Text.data() + state.Text.size();
        const auto [next, error] = std::from_chars(state.Text.data(), end, state.Current.Size);
        // from_chars stops at the first non-digit: "12a" leaves next before end and is refused, as
        // is a number too large for Size.
        if (error != std::errc() || next != end || state.Text.empty()) {
            state.Failure = "the size \"" + state.Text + "\" is not a whole number";
        }
    }
}

void OnEnd(void* user, const XML_Char*) {
    auto* state = static_cast<ListingState*>(user);
    const std::string name = state->Path.back();
    if (state->Path.size() == 2) {
        EndTopLevel(*state, name);
    } else if (state->Path.size() == 3 && state->Path[1] == "Contents") {
        EndContentsField(*state, name);
    }
    state->Path.pop_back();
    // Cleared at both start and end tags, so the white space between elements does not leak into a
    // field.
    state->Text.clear();
}

}  // namespace

S3ListPage ListObjectsV2Parser::Parse(std::string_view xml) {
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        throw InvalidListing("the XML parser could not be created");
    }
    ListingState state;
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser.get(), &OnText);
    // XML_TRUE marks the input as complete, which makes a document that breaks off halfway an
    // error.
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) != XML_STATUS_OK) {
        throw InvalidListing("the listing is not well-formed XML (" +
                             std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                             std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")");
    }
    if (!state.Failure.empty()) {
        throw InvalidListing(state.Failure);
    }
    // Without a token the next page cannot be requested, and stopping here would pass a partial
    // listing off as the whole one.
    if (state.Page.IsTruncated && state.Page.NextContinuationToken.empty()) {
        throw InvalidListing("the listing says more keys follow but gives no continuation token");
    }
    return std::move(state.Page);
}

}  // namespace tessera::platform
