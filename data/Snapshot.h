#pragma once

#include "data/Cents.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaro {

// One month's spend summary, as the companion application writes it to "widget.json". A plain value:
// every field is fixed when it is made, and it owns its texts and lists. Amounts are in units of
// `currency` (2597.26 is $2,597.26 for "USD"), never cents.
class Snapshot {
public:
    class Category {
    public:
        Category(std::string id, std::string name, double total, std::string color)
            : id_(std::move(id)), name_(std::move(name)), total_(total), color_(std::move(color)) {}

        const std::string& id() const { return id_; }
        const std::string& name() const { return name_; }
        double total() const { return total_; }
        const std::string& color() const { return color_; } // a hex text such as "#e8622a"

        friend bool operator==(const Category&, const Category&) = default;

    private:
        std::string id_;
        std::string name_;
        double total_;
        std::string color_;
    };

    class Source {
    public:
        Source(std::string name, double total, std::string color)
            : name_(std::move(name)), total_(total), color_(std::move(color)) {}

        // A source's identity is its name; it stores no other.
        const std::string& id() const { return name_; }
        const std::string& name() const { return name_; }
        double total() const { return total_; }
        const std::string& color() const { return color_; }

        friend bool operator==(const Source&, const Source&) = default;

    private:
        std::string name_;
        double total_;
        std::string color_;
    };

    Snapshot(foundation::Date updatedAt, std::string currency, std::string month, double total,
             double forecast, double prevMonthTotal, std::optional<double> budget, bool sample,
             std::vector<double> series, std::vector<Category> categories, std::vector<Source> sources);

    foundation::Date updatedAt() const { return updatedAt_; }
    const std::string& currency() const { return currency_; } // ISO 4217, such as "USD"
    const std::string& month() const { return month_; }       // "2026-10"
    double total() const { return total_; }
    double forecast() const { return forecast_; }
    double prevMonthTotal() const { return prevMonthTotal_; }
    std::optional<double> budget() const { return budget_; }
    bool sample() const { return sample_; }
    const std::vector<double>& series() const { return series_; }
    const std::vector<Category>& categories() const { return categories_; }
    const std::vector<Source>& sources() const { return sources_; }

    // `amount` in this snapshot's currency with the conventions of en_US whatever the user's locale,
    // rounded half to even: "$2,597", or "$2,597.26" with cents. A code that is not three letters prints
    // with the generic sign ("¤12"); three letters no table knows print as themselves ("ABC 12").
    std::string money(double amount, Cents cents = Cents::off) const;

    // The name of `month` in the user's time locale (LC_ALL, LC_TIME, LANG): "October", "octobre",
    // "октября"; "" when `month` is not exactly "yyyy-MM" with a month from 01 to 12.
    std::string monthName() const;

    // The snapshot in the shared file of this program's application group, or nothing: every failure
    // on the way (setting, container, file, decoding) is silent.
    static std::optional<Snapshot> load();
    // The same from a given bundle: its information dictionary names the group, its entitlements allow it.
    static std::optional<Snapshot> load(const foundation::Bundle& bundle);

    // A copy of the built-in sample, built once on first use (its `updatedAt` is the clock at that moment).
    static Snapshot preview();

    friend bool operator==(const Snapshot&, const Snapshot&) = default;

private:
    foundation::Date updatedAt_;
    std::string currency_;
    std::string month_;
    double total_;
    double forecast_;
    double prevMonthTotal_;
    std::optional<double> budget_;
    bool sample_;
    std::vector<double> series_;
    std::vector<Category> categories_;
    std::vector<Source> sources_;
};

} // namespace tessaro
