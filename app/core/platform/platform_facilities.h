#pragma once

// Sets up the platform facilities the app uses before anything else runs. A facility that
// fails is reported in one line on stderr and the start goes on without it.
void registerPlatformFacilities();
