/*
 * Parses JSON text into nlohmann trees while limiting how deeply arrays and objects may nest. The
 * parser sends its events to BoundedSax, which tracks the open containers and passes accepted
 * events on to nlohmann's tree builder. A false return from an event stops the parse, and Parse
 * turns that, or an exception, into an empty result with an error message. The two public
 * functions differ only in the tree type they ask for.
 */
#include "engine/core/JsonText.h"

#include <vector>

namespace engine {
namespace {

/// nlohmann's tree builder behind a depth count that also keeps the JSON path, so the
/// refusal names where the file went too deep.
template <class Json>
class BoundedSax {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    // The false passed to the builder turns off its exceptions, so failures come back as return
    // values.
    BoundedSax(Json& root, int maxDepth, std::string& error) : dom_(root, false), maxDepth_(maxDepth), error_(error) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Value() && dom_.number_float(v, s); }
    bool string(string_t& v) { return Value() && dom_.string(v); }
    bool binary(binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool key(string_t& k) {
        // A key event arrives only inside an object, so a frame is open here. The key is copied
        // before the builder receives its mutable reference.
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

private:
    struct Frame {
        bool array;
        size_t next = 0; // array: the index the next element takes
        size_t index = 0;
        string_t key;
    };
    // Counts an array element so that Path can name it, and does nothing at the root or inside an
    // object; it returns true in every case so that the handlers can chain it.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) frames_.back().index = frames_.back().next++;
        return true;
    }
    bool Open(bool array) {
        Value();
        // The new container is counted in its parent first, so the error path points at the
        // container being refused. With a limit of 2, the text [[[1]]] fails at the third bracket,
        // when two frames are open, and reports "/0/0".
        if (int(frames_.size()) >= maxDepth_) {
            error_ = Path() + ": nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        frames_.push_back({array, 0, 0, {}});
        return true;
    }
    // Joins the current key or index of each open container: the second element of the array under
    // key "a/b" becomes "/a~1b/1". With no container open the result is "/".
    std::string Path() const {
        std::string p;
        for (const Frame& f : frames_) {
            p += '/';
            if (f.array) {
                p += std::to_string(f.index);
                continue;
            }
            for (char c : f.key) { // a JSON pointer escapes ~ and /
                if (c == '~') p += "~0";
                else if (c == '/') p += "~1";
                else p += c;
            }
        }
        return p.empty() ? "/" : p;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    std::string& error_;
    std::vector<Frame> frames_;
};

template <class Json>
std::optional<Json> Parse(std::string_view text, std::string& error, int maxDepth) {
    // A message left over from an earlier call would otherwise count as a failure below, where a
    // non-empty error also rejects the result.
    error.clear();
    try {
        Json root;
        BoundedSax<Json> sax(root, maxDepth, error);
        if (!Json::sax_parse(text.begin(), text.end(), &sax) || !error.empty()) {
            if (error.empty()) error = "malformed JSON";
            return std::nullopt;
        }
        return root;
    } catch (const std::exception& e) { // out of memory, say: still a refusal, not a crash
        error = e.what();
        return std::nullopt;
    }
}

} // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, int maxDepth) {
    return Parse<nlohmann::json>(text, error, maxDepth);
}

std::optional<nlohmann::ordered_json> ParseOrderedJsonText(std::string_view text, std::string& error, int maxDepth) {
    return Parse<nlohmann::ordered_json>(text, error, maxDepth);
}

} // namespace engine
