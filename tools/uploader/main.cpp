// uploader: fills the game's bucket from the content folder (only what changed goes) and checks
// that the bucket holds every picture the levels name.
// Exit status: 0 done, 1 something failed or is missing, 2 the command line was wrong.
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Settings.h"
#include "platform/s3/ObjectStorageClient.h"
#include "tools/uploader/BucketCheck.h"
#include "tools/uploader/BucketUploader.h"
#include "tools/uploader/ContentFolder.h"

namespace {

using namespace tessera;

// The defaults named here are set in RunUpload and Bucket, so change them together.
constexpr const char* Usage =
    "usage:\n"
    "  uploader upload [--content DIR] [--remote-config FILE] [--house-ads FILE] [--bucket NAME]\n"
    "                  [--prefix KEYPREFIX]\n"
    "      puts DIR/pictures/<Category>/<Image>.jpg as \"Category/Image.jpg\", DIR/music.zip as \"music\",\n"
    "      the remote configuration as \"config/remote-config.json\" and the house ads as\n"
    "      \"config/house-ads.json\", skipping objects the bucket holds already (defaults: content-build,\n"
    "      content/remote-config.json, content/house-ads.json, the StorageBucket setting)\n"
    "  uploader check [--levels FILE] [--manifest FILE] [--house-ads FILE] [--bucket NAME]\n"
    "                 [--prefix KEYPREFIX]\n"
    "      lists the bucket against the levels' pictures (FILE: Balance/Levels.json), the content\n"
    "      manifest (content/pictures.json) and the house ads' pictures (content/house-ads.json); at\n"
    "      least one of the first two is needed\n"
    "The storage endpoint and key pair come from the settings (resources/Settings/Build.json,\n"
    "TESSERA_SETTINGS, TESSERA_<KEY> variables).\n";

// A type of its own lets main tell a wrong command line, which gets the usage text and status 2,
// from other failures, which get the message alone and status 1.
struct UsageError : engine::Error {
    using engine::Error::Error;
};

// "--name value" pairs after the command; only the names in allowed.
std::map<std::string, std::string> ParseOptions(int argc, char** argv,
                                                std::initializer_list<std::string_view> allowed) {
    std::map<std::string, std::string> options;
    // Starts after the program name and the command and moves one pair at a time: for "uploader
    // upload --bucket b", argc is 4, i = 2 reads the pair and i = 4 ends the loop.
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        // The name is tested before its value, so an unknown option at the end of the line is
        // reported as unknown, not as lacking a value.
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            throw UsageError("unknown option " + name);
        }
        if (i + 1 >= argc) {
            throw UsageError(name + " needs a value");
        }
        // When an option is repeated, the last value wins.
        options[name] = argv[i + 1];
    }
    return options;
}

// The fallback stands in only for an option that was not given; one given with an empty value
// returns that empty value.
std::string Option(const std::map<std::string, std::string>& options, const std::string& name,
                   const std::string& fallback) {
    const auto found = options.find(name);
    return found != options.end() ? found->second : fallback;
}

// The option comes before the setting. An empty name from either is refused, and as the error is
// no UsageError, the usage text is not printed.
std::string Bucket(const std::map<std::string, std::string>& options) {
    const std::string bucket = Option(options, "--bucket", engine::Settings::GetOr("StorageBucket", ""));
    if (bucket.empty()) {
        throw engine::MissingArgumentError(
            "no bucket: the StorageBucket setting is not set and --bucket is not given");
    }
    return bucket;
}

std::unique_ptr<platform::S3Client> MakeClient() {
    const platform::YandexCloudCredentials credentials(engine::Settings::GetOr("StorageAccessKeyId", ""),
                                                       engine::Settings::GetOr("StorageSecretKey", ""));
    return platform::ObjectStorageClient::GetClient(credentials);
}

// Collects every item before the client is made, so a missing file or a bad name ends the run with
// nothing sent.
int RunUpload(int argc, char** argv, std::ostream& errors) {
    const auto options =
        ParseOptions(argc, argv, {"--content", "--remote-config", "--house-ads", "--bucket", "--prefix"});
    // The values are matched to the fields of ContentSources by position. Paths and strings
    // convert to each other, so reordering the fields there would still compile and mix up the
    // values.
    const tools::ContentSources sources{Option(options, "--content", "content-build"),
                                        Option(options, "--remote-config", "content/remote-config.json"),
                                        Option(options, "--prefix", ""),
                                        Option(options, "--house-ads", "content/house-ads.json")};
    std::vector<std::string> skipped;
    const auto items = tools::ContentFolder::Collect(sources, skipped);
    // Skipped files are only reported; they don't change the exit status.
    for (const auto& line : skipped) {
        std::cout << "skipped   " << line << "\n";
    }
    const auto client = MakeClient();
    const auto summary = tools::BucketUploader(*client, Bucket(options)).Upload(items, std::cout, errors);
    // One failed object is enough for status 1, even when the rest went through.
    if (summary.Failed > 0) {
        errors << "uploader: " << summary.Failed << " of " << items.size() << " objects failed to upload\n";
        return 1;
    }
    return 0;
}

// Builds one list of expected objects from the sources named on the command line, then compares
// the bucket with it in a single Check.
int RunCheck(int argc, char** argv, std::ostream& errors) {
    const auto options = ParseOptions(argc, argv, {"--levels", "--manifest", "--house-ads", "--bucket", "--prefix"});
    if (!options.contains("--levels") && !options.contains("--manifest")) {
        throw UsageError("check needs --levels, --manifest or both");
    }
    // These objects are expected whichever options are given; the pictures are appended to them.
    std::vector<tools::ExpectedObject> expected = tools::BucketCheck::OtherContent();
    if (options.contains("--levels")) {
        const auto levels = tools::BucketCheck::FromLevels(options.at("--levels"));
        // An empty levels file is no failure: the check goes on with the other expected objects.
        if (levels.empty()) {
            std::cout << "check: " << options.at("--levels") << " lists no levels yet\n";
        }
        expected.insert(expected.end(), levels.begin(), levels.end());
    }
    if (options.contains("--manifest")) {
        const auto pictures = tools::BucketCheck::FromManifest(options.at("--manifest"));
        // Lists are joined without removing repeats, so a picture found in both the levels and the
        // manifest goes to Check twice.
        expected.insert(expected.end(), pictures.begin(), pictures.end());
    }
    if (options.contains("--house-ads")) {
        const auto pictures = tools::BucketCheck::FromHouseAds(options.at("--house-ads"));
        expected.insert(expected.end(), pictures.begin(), pictures.end());
    }
    const auto client = MakeClient();
    // The prefix is handed over separately, not joined to the expected keys here. It has to be the
    // one used for the upload, or the keys won't match.
    const auto summary = tools::BucketCheck(*client, Bucket(options), Option(options, "--prefix", ""))
                             .Check(expected, std::cout);
    if (!summary.Passed()) {
        errors << "check: the bucket lacks " << summary.Missing.size() << " object"
               << (summary.Missing.size() == 1 ? "" : "s") << ":";
        for (const auto& key : summary.Missing) {
            errors << " " << key;
        }
        errors << "\n";
        return 1;
    }
    return 0;
}

// Error texts never carry the secret key, but a message quoting a setting could: mask it regardless.
void PrintMasked(const std::string& text) {
    // Works on the whole collected text, so a key put together from several writes is found too.
    std::string masked = text;
    const std::string secret = engine::Settings::GetOr("StorageSecretKey", "");
    // An empty secret has to skip the loop, because find("") matches at every position and the
    // replacing would never end. With the secret "abc", "key abc bad" becomes "key *** bad".
    for (auto at = secret.empty() ? std::string::npos : masked.find(secret); at != std::string::npos;
         at = masked.find(secret, at)) {
        masked.replace(at, secret.size(), "***");
    }
    std::cerr << masked;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    // Collects the error text of the whole run so that it passes through PrintMasked; it therefore
    // appears at the end, after the progress lines.
    std::ostringstream errors;
    // Stays 2 when the command is absent or unknown; the other paths overwrite it.
    int status = 2;
    try {
        if (command == "upload") {
            status = RunUpload(argc, argv, errors);
        } else if (command == "check") {
            status = RunCheck(argc, argv, errors);
        } else {
            errors << "uploader: wrong command line\n" << Usage;
        }
    } catch (const UsageError& error) {
        // This handler has to stand before the general one, which would otherwise take the error
        // and give status 1.
        errors << "uploader: " << error.what() << "\n" << Usage;
        status = 2;
    } catch (const std::exception& error) {
        errors << "uploader: " << error.what() << "\n";
        status = 1;
    }
    // Flushed first so that the report comes before the errors when both streams go to the same
    // terminal or log.
    std::cout.flush();
    PrintMasked(errors.str());
    return status;
}
