#include "data/Snapshot.h"

#include "platform/foundation/CurrencyFormat.h"
#include "platform/foundation/MonthName.h"
#include "platform/foundation/UserLocale.h"

#include <utility>

namespace tessaro {

Snapshot::Snapshot(foundation::Date updatedAt, std::string currency, std::string month, double total,
                   double forecast, double prevMonthTotal, std::optional<double> budget, bool sample,
                   std::vector<double> series, std::vector<Category> categories, std::vector<Source> sources)
    : updatedAt_(updatedAt), currency_(std::move(currency)), month_(std::move(month)), total_(total),
      forecast_(forecast), prevMonthTotal_(prevMonthTotal), budget_(budget), sample_(sample),
      series_(std::move(series)), categories_(std::move(categories)), sources_(std::move(sources)) {}

std::string Snapshot::money(double amount, Cents cents) const {
    // Amounts always read the American way, whatever the user's settings.
    return foundation::formatCurrency(amount, currency_, cents == Cents::on ? 2 : 0, "en_US");
}

std::string Snapshot::monthName() const {
    return foundation::monthName(month_, foundation::userLocaleIdentifier(foundation::LocaleCategory::time));
}

} // namespace tessaro
