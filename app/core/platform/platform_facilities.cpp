/*
 * Runs each platform check once at start-up and keeps going when one fails.
 */
#include "core/platform/platform_facilities.h"

#include "core/platform/connectivity_monitor.h"

#include <QNetworkInformation>
#include <QSettings>
#include <cstdio>
#include <functional>
#include <stdexcept>

void registerPlatformFacilities()
{
    // Each entry pairs a name for the error line with a set-up step that throws on failure.
    const std::pair<const char*, std::function<void()>> facilities[] = {
        {"connectivity monitor",
         [] {
             ConnectivityMonitor::platform();
             // Creating the monitor does not fail by itself, so a missing backend is turned into
             // an error here.
             if (!QNetworkInformation::instance())
                 throw std::runtime_error("no network information backend");
         }},
        {"preferences",
         [] {
             if (QSettings().status() != QSettings::NoError)
                 throw std::runtime_error("settings store cannot be read");
         }},
    };
    for (const auto& [name, setUp] : facilities) {
        // Each step has its own try block, so a failure is printed and the next facility still
        // runs.
        try {
            setUp();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "voyalto: %s unavailable: %s\n", name, e.what());
        }
    }
}
