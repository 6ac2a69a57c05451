#pragma once
// The client's data folders: AppData, the server data folder and its seven sub-folders.
// Missing ones are created one level deep (AppData with its parents); a failure is not
// reported.

void createDataFolders();
