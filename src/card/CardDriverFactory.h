#pragma once

#include "CardDriver.h"

#include <memory>
#include <string_view>

class SysExSink;

// The driver a setting names: "none" for no driver, "gs" (and anything
// unknown) for the GS synth on `gsOutput`, which must outlive the driver.
std::unique_ptr<CardDriver> createCardDriver(std::string_view setting, SysExSink& gsOutput);
