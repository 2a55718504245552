/*
 * Names what a purchase sells and how a real-money purchase ended; the results carry explicit
 * values with gaps, so keep their numbers.
 */
#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::Economy
{
AUTORYN_ENUM(PurchaseType, Suitcase, Money, IAP, Card);

/// How a real-money purchase ended.
AUTORYN_ENUM(PurchaseResult, None = 0, Ok = 1, InvalidProductId = 3, PurchasingUnavailable = 7, ExistingPurchasePending = 8,
             ProductUnavailable = 9, SignatureInvalid = 10, UserCancelled = 11, PaymentDeclined = 12, Unknown = 13);
}
