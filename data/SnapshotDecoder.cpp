#include "data/SnapshotDecoder.h"

#include <array>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessaro {

namespace {

using json = nlohmann::json;

// The keys of each object, in the record's order; a key's position is its identity below.
constexpr std::array<std::string_view, 11> kSnapshotKeys{
    "updatedAt", "currency", "month",  "total",      "forecast", "prevMonthTotal",
    "budget",    "sample",   "series", "categories", "sources",
};
enum SnapshotKey {
    kUpdatedAt,
    kCurrency,
    kMonth,
    kTotal,
    kForecast,
    kPrevMonthTotal,
    kBudget,
    kSample,
    kSeries,
    kCategories,
    kSources
};
constexpr std::array<std::string_view, 11> kSnapshotExpectations{
    "expected a date string", "expected a string", "expected a string",         "expected a number",
    "expected a number",      "expected a number", "expected a number or null", "expected true or false",
    "expected an array",      "expected an array", "expected an array",
};

constexpr std::array<std::string_view, 4> kCategoryKeys{"id", "name", "total", "color"};
enum CategoryKey { kCategoryId, kCategoryName, kCategoryTotal, kCategoryColor };
constexpr std::array<std::string_view, 4> kCategoryExpectations{"expected a string", "expected a string",
                                                                "expected a number", "expected a string"};

constexpr std::array<std::string_view, 3> kSourceKeys{"name", "total", "color"};
enum SourceKey { kSourceName, kSourceTotal, kSourceColor };
constexpr std::array<std::string_view, 3> kSourceExpectations{"expected a string", "expected a number",
                                                              "expected a string"};

constexpr int kIgnoredKey = -1;

template <std::size_t N> int keyIndex(const std::array<std::string_view, N>& keys, const std::string& key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (keys[i] == key) {
            return static_cast<int>(i);
        }
    }
    return kIgnoredKey;
}

// Hands the bytes to the parser one at a time and notes how far it has read, so that a fault found in
// an event can be placed in the text.
class TrackingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator() = default;
    TrackingIterator(const char* position, const char** furthest)
        : position_(position), furthest_(furthest) {}

    reference operator*() const { return *position_; }
    TrackingIterator& operator++() {
        *furthest_ = ++position_;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const TrackingIterator& a, const TrackingIterator& b) {
        return a.position_ == b.position_;
    }

private:
    const char* position_ = nullptr;
    const char** furthest_ = nullptr;
};

// The kind of token the parser had just read when an event came: where that token starts is where a
// fault found in the event lies.
enum class Token { string, number, literal, structural };

// Where the decoder stands in the document.
enum class Place { start, snapshot, series, categories, category, sources, source, finished };

// A value as the SAX events deliver it, before the key's rule decides whether it fits.
struct Scalar {
    enum class Kind { null, boolean, number, string } kind;
    bool boolean = false;
    double number = 0;
    std::string* string = nullptr;
};

struct CategoryDraft {
    std::optional<std::string> id, name, color;
    std::optional<double> total;
};

struct SourceDraft {
    std::optional<std::string> name, color;
    std::optional<double> total;
};

struct SnapshotDraft {
    std::optional<foundation::Date> updatedAt;
    std::optional<std::string> currency, month;
    std::optional<double> total, forecast, prevMonthTotal;
    std::optional<double> budget;
    std::optional<bool> sample;
    std::optional<std::vector<double>> series;
    std::optional<std::vector<Snapshot::Category>> categories;
    std::optional<std::vector<Snapshot::Source>> sources;
};

// Builds the snapshot straight from the parser's events, so nothing but the snapshot is ever held.
class Decoder {
public:
    explicit Decoder(const DateReader& readDate) : readDate_(readDate) {}

    std::optional<Snapshot>& result() { return result_; }
    std::optional<DecodingError>& error() { return error_; }

    // nlohmann's SAX interface: each returns false to stop at the first fault.
    bool null() { return read(Token::literal) && scalar({Scalar::Kind::null}); }
    bool boolean(bool value) { return read(Token::literal) && scalar({Scalar::Kind::boolean, value}); }
    bool number_integer(json::number_integer_t value) {
        return read(Token::number) && number(static_cast<double>(value));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return read(Token::number) && number(static_cast<double>(value));
    }
    bool number_float(json::number_float_t value, const std::string&) {
        return read(Token::number) && number(value);
    }
    bool string(std::string& value) {
        return read(Token::string) && scalar({Scalar::Kind::string, false, 0, &value});
    }
    bool binary(json::binary_t&) { return fail("binary value"); }

    bool start_object(std::size_t) {
        read(Token::structural);
        if (skipDepth_ > 0 || pendingKey_ == kIgnoredKey) {
            return startSkipping();
        }
        switch (place_) {
        case Place::start:
            place_ = Place::snapshot;
            return true;
        case Place::categories:
            place_ = Place::category;
            category_ = {};
            return true;
        case Place::sources:
            place_ = Place::source;
            source_ = {};
            return true;
        default:
            return fail(expected());
        }
    }

    bool key(std::string& name) {
        read(Token::string);
        if (skipDepth_ > 0) {
            return true;
        }
        switch (place_) {
        case Place::snapshot:
            return takeKey(keyIndex(kSnapshotKeys, name), seenSnapshotKeys_, name);
        case Place::category:
            return takeKey(keyIndex(kCategoryKeys, name), seenElementKeys_, name);
        case Place::source:
            return takeKey(keyIndex(kSourceKeys, name), seenElementKeys_, name);
        default:
            return fail("unexpected key");
        }
    }

    bool end_object() {
        read(Token::structural);
        if (skipDepth_ > 0) {
            return endSkipping();
        }
        switch (place_) {
        case Place::snapshot:
            return finishSnapshot();
        case Place::category:
            return finishCategory();
        case Place::source:
            return finishSource();
        default:
            return fail("unexpected end of object");
        }
    }

    bool start_array(std::size_t) {
        read(Token::structural);
        if (skipDepth_ > 0 || pendingKey_ == kIgnoredKey) {
            return startSkipping();
        }
        if (place_ == Place::snapshot) {
            switch (pendingKey_.value_or(kIgnoredKey)) {
            case kSeries:
                return enterList(Place::series, draft_.series);
            case kCategories:
                return enterList(Place::categories, draft_.categories);
            case kSources:
                return enterList(Place::sources, draft_.sources);
            default:
                break;
            }
        }
        return fail(expected());
    }

    bool end_array() {
        read(Token::structural);
        if (skipDepth_ > 0) {
            return endSkipping();
        }
        if (place_ == Place::series || place_ == Place::categories || place_ == Place::sources) {
            place_ = Place::snapshot;
            pendingKey_ = std::nullopt;
            return true;
        }
        return fail("unexpected end of array");
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& exception) {
        // The parser's message starts with its own code and place; the place is given apart.
        std::string_view reason = exception.what();
        if (const auto at = reason.find("error at "); at != std::string_view::npos) {
            if (const auto colon = reason.find(": ", at); colon != std::string_view::npos) {
                reason.remove_prefix(colon + 2);
            }
        }
        error_ = DecodingError{"", "not valid JSON: " + std::string(reason)};
        // `position` counts the bytes read, the faulty one included.
        faultOffset_ = position > 0 ? position - 1 : 0;
        return false;
    }

    Token lastToken() const { return lastToken_; }
    std::optional<std::size_t> faultOffset() const { return faultOffset_; }

private:
    bool read(Token token) {
        lastToken_ = token;
        return true;
    }

    bool number(double value) { return scalar({Scalar::Kind::number, false, value}); }

    bool startSkipping() {
        ++skipDepth_;
        return true;
    }

    bool endSkipping() {
        if (--skipDepth_ == 0) {
            pendingKey_ = std::nullopt;
        }
        return true;
    }

    template <typename List> bool enterList(Place place, std::optional<List>& list) {
        list.emplace();
        place_ = place;
        return true;
    }

    bool takeKey(int index, unsigned& seen, const std::string& name) {
        currentKey_ = name;
        pendingKey_ = index;
        if (index == kIgnoredKey) {
            return true;
        }
        const unsigned bit = 1U << index;
        if ((seen & bit) != 0) {
            return fail("duplicate key");
        }
        seen |= bit;
        return true;
    }

    bool scalar(const Scalar& value) {
        if (skipDepth_ > 0) {
            return true;
        }
        if (pendingKey_ == kIgnoredKey) {
            pendingKey_ = std::nullopt;
            return true;
        }
        switch (place_) {
        case Place::snapshot:
            return snapshotValue(value);
        case Place::series:
            if (value.kind != Scalar::Kind::number) {
                return fail(expected());
            }
            draft_.series->push_back(value.number);
            return true;
        case Place::category:
            return categoryValue(value);
        case Place::source:
            return sourceValue(value);
        default:
            return fail(expected());
        }
    }

    bool snapshotValue(const Scalar& value) {
        switch (pendingKey_.value_or(kIgnoredKey)) {
        case kUpdatedAt:
            if (value.kind != Scalar::Kind::string) {
                return fail(expected());
            }
            draft_.updatedAt = readDate_(*value.string);
            return draft_.updatedAt ? valueTaken() : fail("bad date " + *value.string);
        case kCurrency:
            return takeString(value, draft_.currency);
        case kMonth:
            return takeString(value, draft_.month);
        case kTotal:
            return takeNumber(value, draft_.total);
        case kForecast:
            return takeNumber(value, draft_.forecast);
        case kPrevMonthTotal:
            return takeNumber(value, draft_.prevMonthTotal);
        case kBudget:
            // null is accepted here only: the month has no budget.
            return value.kind == Scalar::Kind::null ? valueTaken() : takeNumber(value, draft_.budget);
        case kSample:
            if (value.kind != Scalar::Kind::boolean) {
                return fail(expected());
            }
            draft_.sample = value.boolean;
            return valueTaken();
        default:
            return fail(expected());
        }
    }

    bool categoryValue(const Scalar& value) {
        switch (pendingKey_.value_or(kIgnoredKey)) {
        case kCategoryId:
            return takeString(value, category_.id);
        case kCategoryName:
            return takeString(value, category_.name);
        case kCategoryTotal:
            return takeNumber(value, category_.total);
        case kCategoryColor:
            return takeString(value, category_.color);
        default:
            return fail(expected());
        }
    }

    bool sourceValue(const Scalar& value) {
        switch (pendingKey_.value_or(kIgnoredKey)) {
        case kSourceName:
            return takeString(value, source_.name);
        case kSourceTotal:
            return takeNumber(value, source_.total);
        case kSourceColor:
            return takeString(value, source_.color);
        default:
            return fail(expected());
        }
    }

    bool takeString(const Scalar& value, std::optional<std::string>& field) {
        if (value.kind != Scalar::Kind::string) {
            return fail(expected());
        }
        field = std::move(*value.string);
        return valueTaken();
    }

    bool takeNumber(const Scalar& value, std::optional<double>& field) {
        if (value.kind != Scalar::Kind::number) {
            return fail(expected());
        }
        field = value.number;
        return valueTaken();
    }

    bool finishCategory() {
        if (!category_.id || !category_.name || !category_.total || !category_.color) {
            return failMissing(kCategoryKeys, {category_.id.has_value(), category_.name.has_value(),
                                               category_.total.has_value(), category_.color.has_value()});
        }
        draft_.categories->emplace_back(std::move(*category_.id), std::move(*category_.name),
                                        *category_.total, std::move(*category_.color));
        return leaveElement(Place::categories);
    }

    bool finishSource() {
        if (!source_.name || !source_.total || !source_.color) {
            return failMissing(kSourceKeys, {source_.name.has_value(), source_.total.has_value(),
                                             source_.color.has_value()});
        }
        draft_.sources->emplace_back(std::move(*source_.name), *source_.total, std::move(*source_.color));
        return leaveElement(Place::sources);
    }

    bool leaveElement(Place list) {
        place_ = list;
        seenElementKeys_ = 0;
        pendingKey_ = std::nullopt;
        return true;
    }

    bool finishSnapshot() {
        SnapshotDraft& d = draft_;
        const std::array<bool, 11> present{d.updatedAt.has_value(),
                                           d.currency.has_value(),
                                           d.month.has_value(),
                                           d.total.has_value(),
                                           d.forecast.has_value(),
                                           d.prevMonthTotal.has_value(),
                                           true,
                                           d.sample.has_value(),
                                           d.series.has_value(),
                                           d.categories.has_value(),
                                           d.sources.has_value()};
        for (std::size_t i = 0; i < present.size(); ++i) {
            if (!present[i]) {
                currentKey_ = std::string(kSnapshotKeys[i]);
                return fail("missing key");
            }
        }
        result_.emplace(*d.updatedAt, std::move(*d.currency), std::move(*d.month), *d.total, *d.forecast,
                        *d.prevMonthTotal, d.budget, *d.sample, std::move(*d.series),
                        std::move(*d.categories), std::move(*d.sources));
        place_ = Place::finished;
        return true;
    }

    template <std::size_t N>
    bool failMissing(const std::array<std::string_view, N>& keys, const std::array<bool, N>& present) {
        for (std::size_t i = 0; i < N; ++i) {
            if (!present[i]) {
                currentKey_ = std::string(keys[i]);
                break;
            }
        }
        return fail("missing key");
    }

    bool valueTaken() {
        pendingKey_ = std::nullopt;
        return true;
    }

    // What the rule of the current place and key asks for.
    std::string expected() const {
        const auto ruleOf = [this](const auto& expectations) {
            const int key = pendingKey_.value_or(kIgnoredKey);
            return key >= 0 && static_cast<std::size_t>(key) < expectations.size()
                       ? std::string(expectations[static_cast<std::size_t>(key)])
                       : std::string("unexpected value");
        };
        switch (place_) {
        case Place::start:
            return "the top-level value is not an object";
        case Place::snapshot:
            return ruleOf(kSnapshotExpectations);
        case Place::series:
            return "expected a number";
        case Place::categories:
        case Place::sources:
            return "expected an object";
        case Place::category:
            return ruleOf(kCategoryExpectations);
        case Place::source:
            return ruleOf(kSourceExpectations);
        case Place::finished:
            break;
        }
        return "unexpected value";
    }

    std::string path() const {
        switch (place_) {
        case Place::start:
        case Place::finished:
            return "";
        case Place::snapshot:
            return currentKey_;
        case Place::series:
            return "series[" + std::to_string(draft_.series->size()) + "]";
        case Place::categories:
            return "categories[" + std::to_string(draft_.categories->size()) + "]";
        case Place::category:
            return "categories[" + std::to_string(draft_.categories->size()) + "]." + currentKey_;
        case Place::sources:
            return "sources[" + std::to_string(draft_.sources->size()) + "]";
        case Place::source:
            return "sources[" + std::to_string(draft_.sources->size()) + "]." + currentKey_;
        }
        return "";
    }

    bool fail(std::string description) {
        error_ = DecodingError{path(), std::move(description)};
        return false;
    }

    const DateReader& readDate_;
    Token lastToken_ = Token::structural;
    std::optional<std::size_t> faultOffset_; // set by the parser's own faults
    Place place_ = Place::start;
    int skipDepth_ = 0;             // above 0 while inside the value of an ignored key
    std::optional<int> pendingKey_; // which field the next value fills (kIgnoredKey: none)
    std::string currentKey_;        // for error paths
    unsigned seenSnapshotKeys_ = 0; // one bit per key, to refuse a key given twice
    unsigned seenElementKeys_ = 0;
    SnapshotDraft draft_;
    CategoryDraft category_;
    SourceDraft source_;
    std::optional<Snapshot> result_;
    std::optional<DecodingError> error_;
};

// Where the token that ends just before `end` starts. A number is followed by the one byte the parser
// read to see that it had ended, unless the text ended there.
std::size_t tokenStart(std::string_view json, std::size_t end, Token token) {
    if (end == 0 || end > json.size()) {
        return std::min(end, json.size());
    }
    const auto isNumberByte = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    std::size_t start = end - 1;
    switch (token) {
    case Token::structural:
        break;
    case Token::string:
        // Back to the opening quote: the first quote not escaped by an odd run of backslashes.
        while (start > 0) {
            --start;
            if (json[start] != '"') {
                continue;
            }
            std::size_t backslashes = 0;
            while (backslashes < start && json[start - 1 - backslashes] == '\\') {
                ++backslashes;
            }
            if (backslashes % 2 == 0) {
                break;
            }
        }
        break;
    case Token::number:
        if (!isNumberByte(json[start]) && start > 0) {
            --start;
        }
        while (start > 0 && isNumberByte(json[start - 1])) {
            --start;
        }
        break;
    case Token::literal:
        while (start > 0 && json[start - 1] >= 'a' && json[start - 1] <= 'z') {
            --start;
        }
        break;
    }
    return start;
}

} // namespace

std::variant<Snapshot, LocatedDecodingError> decodeSnapshotLocated(std::string_view json,
                                                                   const DateReader& readDate) {
    // The parser treats a NUL byte as the end of its input; the file must not hide text behind one.
    if (const std::size_t nul = json.find('\0'); nul != std::string_view::npos) {
        return LocatedDecodingError{{"", "NUL byte in the file"}, nul};
    }
    Decoder decoder(readDate);
    const char* furthest = json.data();
    try {
        const bool accepted =
            json::sax_parse(TrackingIterator(json.data(), &furthest),
                            TrackingIterator(json.data() + json.size(), &furthest), &decoder);
        if (accepted && decoder.result()) {
            return std::move(*decoder.result());
        }
    } catch (const std::exception& exception) {
        return LocatedDecodingError{{"", std::string("decoding stopped: ") + exception.what()},
                                    static_cast<std::size_t>(furthest - json.data())};
    }
    const auto read = static_cast<std::size_t>(furthest - json.data());
    const std::size_t offset = decoder.faultOffset().value_or(tokenStart(json, read, decoder.lastToken()));
    if (decoder.error()) {
        return LocatedDecodingError{std::move(*decoder.error()), offset};
    }
    return LocatedDecodingError{{"", "no snapshot"}, offset};
}

std::variant<Snapshot, DecodingError> decodeSnapshot(std::string_view json, const DateReader& readDate) {
    auto decoded = decodeSnapshotLocated(json, readDate);
    if (auto* fault = std::get_if<LocatedDecodingError>(&decoded)) {
        return std::move(fault->error);
    }
    return std::move(std::get<Snapshot>(decoded));
}

} // namespace tessaro
