#pragma once

// Registers the launcher as the handler of "pelrow:" URLs: writes the scheme key, its open
// command and its icon under HKEY_CLASSES_ROOT. The launcher is expected beside the running
// program. Existing values are overwritten, nothing is deleted, and nothing is reported.
// Needs a QCoreApplication.
void registerUrlProtocol();
