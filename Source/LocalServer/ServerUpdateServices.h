#pragma once

class TLocalServer;

// The server's own update, behind a login and the permission "Administration - Server
// Updates", as "ServerAutoUpdateSvc" and under its framework name.
//
// Server versions come from the folder that the server setting "ServerUpdateFolder" (a row of
// ServerInfo) names, one sub-folder per release type ("alpha", "beta", "release"), each with
//     version.txt                 the version offered
//     server.zip, server.zip.sig  the package and its Ed25519 signature
// The public key is the PEM file that the setting "ServerUpdatePublicKeyFile" names, else
// UPDATEKEY.PEM in the program's folder. An update copies the package into the server's own
// update folder beside the database and checks the signature of that copy before anything
// else: a package without a valid signature is refused (EZOLTServerAutoUpdate) and nothing is
// kept. The verified copy is then staged as a long process ("ServerUpdateStepDelay" ms per
// step of twenty, 250 by default) and recorded in ServerUpdates; it takes effect when the
// server is restarted, which is left to whoever runs it. The version the server reports is
// the last one staged, else the program's own.
//
// The data sets the update server offers are the stored list ServerDataSets; the watched ones
// are ServerDataMonitor, and a check compares the two versions.
void RegisterServerUpdateServices(TLocalServer &server);
