/*
 * Only the exact, case-sensitive string "none" gives the null driver; every other setting gives
 * the GS driver.
 */
#include "CardDriverFactory.h"

#include "GsCardDriver.h"
#include "NullCardDriver.h"

std::unique_ptr<CardDriver> createCardDriver(std::string_view setting, SysExSink& gsOutput)
{
    if (setting == "none")
        return std::make_unique<NullCardDriver>();
    return std::make_unique<GsCardDriver>(gsOutput);
}
