/*
 * Packs a store's values and some save-folder texts into one JSON document with a digest, and
 * unpacks such a document after checking it. Both directions hash through digestOf(), which must
 * see the same compact, key-sorted text on each side. decode() works in a fixed order: size, JSON,
 * format name, game, version, digest, and only then the contents, so the first check that fails
 * names the problem. No state is kept between calls.
 */
#include "runtime/store/TransferFile.h"

#include <cctype>
#include <cstdio>

namespace rt::transfer {
namespace {

using json = nlohmann::json;

std::string compact(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Takes a json, whose keys are sorted, so member order in the file does not matter. A change to
// the text compact() gives would make the digests in existing files fail.
std::string digestOf(const json& document) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(storefile::crc32(compact(document))));
    return "crc32:" + std::string(text);
}

bool fail(std::string& problem, std::string why) {
    problem = std::move(why);
    return false;
}

// Gives null for a missing member or another type. The pointer leads into j and dies with that
// member.
const std::string* stringMember(const json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

bool isFolderPath(std::string_view path) {
    if (path.empty() || path.size() > 200) return false;
    std::size_t start = 0;
    for (;;) {
        // With no slash left, find() gives npos and min() turns it into the end: "runs/Game1.run"
        // yields "runs", then "Game1.run" with slash at 14.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, slash - start);
        // An empty name catches a leading, doubled or trailing slash; the dot test catches "." and
        // "..".
        if (name.empty() || name.front() == '.') return false;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
        if (slash == path.size()) return true;
        start = slash + 1;
    }
}

std::string encode(const Transfer& transfer) {
    // Written in this order, so that a reader (or the first lines of a cut file) meets what
    // the file is before what it holds; the digest is over the sorted form all readers see.
    nlohmann::ordered_json document = {
        {"format", kFormatName},
        {"version", kFormatVersion},
        {"game", transfer.game},
        {"made", transfer.made},
        {"store", storefile::toJson(transfer.values)},
        {"files", transfer.files},
    };
    // Dumped and parsed back as plain json, which sorts the keys and settles replaced bytes, so
    // the digest covers what decode() will rebuild.
    document["digest"] = digestOf(json::parse(document.dump(-1, ' ', false, json::error_handler_t::replace)));
    return document.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool decode(std::string_view bytes, std::string_view game, Transfer& out, std::string& problem) {
    out = {};
    if (bytes.size() > kMaxFileBytes) return fail(problem, "is larger than any progress file");
    json document = json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        // A file cut short is the likeliest way for one of ours to stop being JSON.
        const bool ours = bytes.find(std::string("\"") + std::string(kFormatName) + "\"") != std::string_view::npos;
        return fail(problem, ours ? "is damaged: it is cut short or broken (not whole JSON)"
                                  : "is not a progress file: it is not JSON");
    }
    const std::string* format = document.is_object() ? stringMember(document, "format") : nullptr;
    if (!format || *format != kFormatName) return fail(problem, "is not a progress file of this game");
    // Points into document and stays valid past the erase below, which removes only the digest.
    const std::string* owner = stringMember(document, "game");
    if (!owner) return fail(problem, "is damaged: it does not say whose progress it holds");
    if (*owner != game) return fail(problem, "holds the progress of another game ('" + *owner + "')");
    auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() || version->get<long long>() < 1)
        return fail(problem, "is damaged: its format version is not a whole number from 1");
    // Stands before the digest check, so a newer format is named as such even if its digest is
    // made differently.
    if (version->get<long long>() > kFormatVersion)
        return fail(problem, "was made by a newer version of the game (format " + std::to_string(version->get<long long>()) +
                                 "; this one reads format " + std::to_string(kFormatVersion) + "): update the game first");
    const std::string* digest = stringMember(document, "digest");
    if (!digest) return fail(problem, "is damaged: its check (digest) is missing");
    // Copied, because erasing the member destroys the string that digest points to.
    const std::string written = *digest;
    document.erase("digest");
    if (digestOf(document) != written) return fail(problem, "is damaged: its check (digest) does not match its contents");

    const std::string* made = stringMember(document, "made");
    auto store = document.find("store");
    auto files = document.find("files");
    if (!made || store == document.end() || files == document.end() || !files->is_object())
        return fail(problem, "is damaged: it lacks 'made', 'store' or 'files'");
    // Filled apart from out, so a bad entry found late still leaves out empty.
    Transfer read;
    read.game = *owner;
    read.made = *made;
    if (std::string why; !storefile::fromJson(*store, read.values, why)) return fail(problem, "is damaged: its store has " + why);
    for (const auto& [path, text] : files->items()) {
        if (!isFolderPath(path) || !text.is_string())
            return fail(problem, "is damaged: it holds a file '" + path + "' that no save folder has");
        read.files.emplace(path, text.get<std::string>());
    }
    out = std::move(read);
    return true;
}

}  // namespace rt::transfer
