/*
 * Builds analytics events as a name with an ordered parameter list, to which a payment adds its
 * own details.
 */
#include "economy/settings/analytics/AnalyticEvent.h"

namespace Autoryn::Economy
{
AnalyticEvent::AnalyticEvent(std::string eventName, std::vector<AnalyticParameter> parameters)
    : EventName(std::move(eventName)), Parameters(std::move(parameters))
{
    // Comes after the caller's parameters, so a platform that limits their number may drop it.
    AddParameter("Distribution", true);
}

AnalyticEvent& AnalyticEvent::AddParameter(AnalyticParameter parameter)
{
    Parameters.push_back(std::move(parameter));
    return *this;
}

PaymentEvent::PaymentEvent(std::string eventName, std::string currency, Decimal money, std::string store, std::string productId,
                           std::string transactionId, std::string receipt, std::string localizedPriceString,
                           std::vector<AnalyticParameter> parameters)
    : AnalyticEvent(std::move(eventName), std::move(parameters)), Currency(std::move(currency)), Money(money),
      Store(std::move(store)), ProductId(std::move(productId)), TransactionId(std::move(transactionId)),
      Receipt(std::move(receipt)), LocalizedPriceString(std::move(localizedPriceString))
{
    // Reads the members, since the arguments have been moved from. The resulting order is the
    // caller's parameters, Distribution, Currency, Price, ProductId.
    AddParameter("Currency", Currency).AddParameter("Price", Money.ToDouble()).AddParameter("ProductId", ProductId);
}
}
