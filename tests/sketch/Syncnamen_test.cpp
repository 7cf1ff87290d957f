/*
 * Checks how SyncNameDeuten sorts a file name found in a project folder: a room sketch, a sync
 * tool's conflict copy with the original name and the device or user it names, a temporary file
 * from a transfer or a killed save, or anything else. One table holds the cases, and a single loop
 * compares each result field by field.
 */
#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "sketch/Syncnamen.h"

TEST(Syncnamen, RaeumeKopienUndTemporaereDateien) {
    // One case holds the file name and the kind, original name and device expected back. Empty
    // strings stand where that kind carries none.
    struct Fall {
        const char* datei;
        SyncArt art;
        const char* original;
        const char* geraet;
    };
    // The rows pin the edges. The extension's case carries over into the original name. Hidden
    // files may be conflict copies but never rooms. The device stays empty where the mark names
    // none. Either apostrophe before "s", and a trailing "(1)", still leave just the device name.
    const Fall faelle[] = {
        {"0010#Küche.skz", SyncArt::Zazore, "", ""},
        {"0010#Küche.SKZ", SyncArt::Zazore, "", ""},
        {"Flur.skz", SyncArt::Zazore, "", ""},
        // Only .skz files are rooms, and no hidden ones.
        {"Notizen.txt", SyncArt::Anderes, "", ""},
        {"0060#Plan.skz.alt", SyncArt::Anderes, "", ""},
        {"0010#Küche", SyncArt::Anderes, "", ""},
        {".0050#A.skz", SyncArt::Anderes, "", ""},
        {".projekt.ini", SyncArt::Anderes, "", ""},
        // Syncthing.
        {"0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz", SyncArt::Konfliktkopie,
         "0010#Küche.skz", "YQOB5SN"},
        {"0010#Küche.sync-conflict-20261218-000120-YQOB5SN.SKZ", SyncArt::Konfliktkopie,
         "0010#Küche.SKZ", "YQOB5SN"},
        {".projekt.sync-conflict-20261218-000120-ABCDEFG.ini", SyncArt::Konfliktkopie,
         ".projekt.ini", "ABCDEFG"},
        {".sync-conflict-20261218-000120-ABCDEFG.leistungsverzeichnis", SyncArt::Konfliktkopie,
         ".leistungsverzeichnis", "ABCDEFG"},
        // A designation that merely reads like a mark stays a room.
        {"0020#Bad.sync-conflict.skz", SyncArt::Zazore, "", ""},
        // Nextcloud and ownCloud.
        {"0010#Küche (conflicted copy 2026-12-17 101112).skz", SyncArt::Konfliktkopie,
         "0010#Küche.skz", ""},
        {"0010#Küche (conflicted copy anna 2026-12-17 101112).skz", SyncArt::Konfliktkopie,
         "0010#Küche.skz", "anna"},
        {"0010#Küche_conflict-20261217-101112.skz", SyncArt::Konfliktkopie, "0010#Küche.skz", ""},
        {"0010#Küche_conflict-anna-20261217-101112.skz", SyncArt::Konfliktkopie, "0010#Küche.skz",
         "anna"},
        // Dropbox, German and English.
        {"0010#Küche (Tablet 2 in Konflikt stehende Kopie 2026-12-17).skz", SyncArt::Konfliktkopie,
         "0010#Küche.skz", "Tablet 2"},
        {"0010#Küche (Tom's conflicted copy 2026-12-17).skz", SyncArt::Konfliktkopie,
         "0010#Küche.skz", "Tom"},
        {"0010#Küche (Tom’s conflicted copy 2026-12-17 (1)).skz", SyncArt::Konfliktkopie,
         "0010#Küche.skz", "Tom"},
        // Brackets in a designation are no mark.
        {"0030#Bad (oben).skz", SyncArt::Zazore, "", ""},
        // Transfers under way, and the program's own killed saves.
        {"~syncthing~0010#Küche.skz.tmp", SyncArt::Temporaer, "", ""},
        {".syncthing.0010#Küche.skz.tmp", SyncArt::Temporaer, "", ""},
        {"0010#Küche.skz.AbC123", SyncArt::Temporaer, "", ""},
    };
    for (const Fall& f : faelle) {
        const SyncName n = SyncNameDeuten(QString::fromUtf8(f.datei));
        // The kind is compared as an int so that a mismatch prints as a number, and each check
        // streams the file name so the failing row shows.
        EXPECT_EQ(int(n.Art), int(f.art)) << f.datei;
        EXPECT_EQ(n.Original, QString::fromUtf8(f.original)) << f.datei;
        EXPECT_EQ(n.Geraet, QString::fromUtf8(f.geraet)) << f.datei;
    }
}
