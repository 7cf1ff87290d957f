#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for bluetoothd on a private D-Bus, for the meter tests.

Owns org.bluez on the bus named by DBUS_SYSTEM_BUS_ADDRESS with one adapter
(hci0) and plays laser meters of the two profiles. Commands come one per line
on stdin, what the program called is written one per line to stdout:

  geraet ADRESSE NAME disto|glm RSSI   a meter in reach (advertising)
  wert ADRESSE HEX                     the meter sends these bytes (if subscribed)
  verweigern ADRESSE abo|schreiben     refuse StartNotify / the write of a request
  schlafen ADRESSE                     the link drops, Connect fails until
  wecken ADRESSE                       it advertises again
  weg ADRESSE                          the meter leaves the object tree
  adapter an|aus                       the adapter powered on or off
  ende                                 quit

Every line written is flushed: "bereit" once the name is owned, "ok N" after
the N-th command, the calls as "Connect ADRESSE", "Disconnect ADRESSE",
"StartNotify ADRESSE", "WriteValue ADRESSE HEX", and "Discovering 1" or
"Discovering 0" when the scan starts or stops.
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BUS_NAME = "org.bluez"
ADAPTER = "/org/bluez/hci0"
OM = "org.freedesktop.DBus.ObjectManager"
PROPS = "org.freedesktop.DBus.Properties"
CCCD = "00002902-0000-1000-8000-00805f9b34fb"

PROFILE = {
    "disto": ("3ab10100-f831-4395-b29d-570977d5bf94",
              [("3ab10101-f831-4395-b29d-570977d5bf94", ["read", "indicate"]),
               ("3ab10109-f831-4395-b29d-570977d5bf94", ["write-without-response"])]),
    "glm": ("02a6c0d0-0451-4000-b000-fb3210111989",
            [("02a6c0d1-0451-4000-b000-fb3210111989", ["write", "indicate"])]),
}


def melden(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


class Fehler(dbus.DBusException):
    def __init__(self, name, text):
        super().__init__(text)
        self._dbus_error_name = name


class Objekt(dbus.service.Object):
    """An object with properties of one interface and the Properties calls."""

    # Without a bus it is exported when it enters the tree.
    def __init__(self, bus, pfad, schnittstelle, werte):
        super().__init__(bus, pfad if bus else None)
        self.exportiert = bus is not None
        self.pfad = pfad
        self.schnittstelle = schnittstelle
        self.werte = werte

    def setzen(self, **neu):
        self.werte.update(neu)
        self.PropertiesChanged(self.schnittstelle, dbus.Dictionary(neu, signature="sv"),
                               dbus.Array([], signature="s"))

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, schnittstelle, name):
        if schnittstelle != self.schnittstelle or name not in self.werte:
            raise Fehler("org.freedesktop.DBus.Error.InvalidArgs", "No such property")
        return self.werte[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, schnittstelle):
        if schnittstelle != self.schnittstelle:
            return dbus.Dictionary({}, signature="sv")
        return dbus.Dictionary(self.werte, signature="sv")

    @dbus.service.method(PROPS, in_signature="ssv")
    def Set(self, schnittstelle, name, wert):
        self.setzen(**{name: wert})

    @dbus.service.signal(PROPS, signature="sa{sv}as")
    def PropertiesChanged(self, schnittstelle, geaendert, ungueltig):
        pass


class Wurzel(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/")
        self.objekte = {}

    def hinzu(self, obj):
        if not obj.exportiert:
            obj.add_to_connection(BUS, obj.pfad)
            obj.exportiert = True
        self.objekte[obj.pfad] = obj
        self.InterfacesAdded(dbus.ObjectPath(obj.pfad),
                             {obj.schnittstelle: dbus.Dictionary(obj.werte, signature="sv")})

    def weg(self, obj):
        del self.objekte[obj.pfad]
        obj.remove_from_connection()
        obj.exportiert = False
        self.InterfacesRemoved(dbus.ObjectPath(obj.pfad), [obj.schnittstelle])

    @dbus.service.method(OM, out_signature="a{oa{sa{sv}}}")
    def GetManagedObjects(self):
        return {dbus.ObjectPath(p): {o.schnittstelle: dbus.Dictionary(o.werte, signature="sv")}
                for p, o in self.objekte.items()}

    @dbus.service.signal(OM, signature="oa{sa{sv}}")
    def InterfacesAdded(self, pfad, schnittstellen):
        pass

    @dbus.service.signal(OM, signature="oas")
    def InterfacesRemoved(self, pfad, schnittstellen):
        pass


class Adapter(Objekt):
    def __init__(self, bus):
        super().__init__(bus, ADAPTER, "org.bluez.Adapter1", {
            "Address": "00:1A:7D:DA:71:13", "AddressType": "public", "Name": "ersatz",
            "Alias": "ersatz", "Class": dbus.UInt32(0), "Powered": True, "Discoverable": False,
            "Pairable": False, "Discovering": False,
            "UUIDs": dbus.Array([], signature="s"), "Modalias": "usb:v1D6Bp0246d0540"})

    @dbus.service.method("org.bluez.Adapter1")
    def StartDiscovery(self):
        if not self.werte["Powered"]:
            raise Fehler("org.bluez.Error.NotReady", "Resource Not Ready")
        self.suchen(True)
        for g in list(GERAETE.values()):
            g.werben()

    @dbus.service.method("org.bluez.Adapter1")
    def StopDiscovery(self):
        self.suchen(False)

    def suchen(self, an):
        if self.werte["Discovering"] != an:
            melden("Discovering %d" % an)
        self.setzen(Discovering=an)

    @dbus.service.method("org.bluez.Adapter1", in_signature="a{sv}")
    def SetDiscoveryFilter(self, filter):
        pass

    @dbus.service.method("org.bluez.Adapter1", out_signature="as")
    def GetDiscoveryFilters(self):
        return ["UUIDs", "RSSI", "Transport", "DuplicateData"]

    @dbus.service.method("org.bluez.Adapter1", in_signature="o")
    def RemoveDevice(self, pfad):
        pass


class Merkmal(Objekt):
    def __init__(self, bus, geraet, pfad, dienst, uuid, flags):
        super().__init__(bus, pfad, "org.bluez.GattCharacteristic1", {
            "UUID": uuid, "Service": dbus.ObjectPath(dienst),
            "Value": dbus.Array([], signature="y"), "Notifying": False,
            "Flags": dbus.Array(flags, signature="s")})
        self.geraet = geraet

    @dbus.service.method("org.bluez.GattCharacteristic1", in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, optionen):
        return self.werte["Value"]

    @dbus.service.method("org.bluez.GattCharacteristic1", in_signature="aya{sv}")
    def WriteValue(self, wert, optionen):
        melden("WriteValue %s %s" % (self.geraet.adresse, bytes(wert).hex()))
        if "schreiben" in self.geraet.verweigert:
            raise Fehler("org.bluez.Error.NotPermitted", "Write not permitted")

    @dbus.service.method("org.bluez.GattCharacteristic1")
    def StartNotify(self):
        melden("StartNotify " + self.geraet.adresse)
        if "abo" in self.geraet.verweigert:
            raise Fehler("org.bluez.Error.NotPermitted", "Notify not permitted")
        self.setzen(Notifying=True)

    @dbus.service.method("org.bluez.GattCharacteristic1")
    def StopNotify(self):
        melden("StopNotify " + self.geraet.adresse)
        self.setzen(Notifying=False)


class Deskriptor(Objekt):
    def __init__(self, bus, pfad, merkmal):
        super().__init__(bus, pfad, "org.bluez.GattDescriptor1", {
            "UUID": CCCD, "Characteristic": dbus.ObjectPath(merkmal),
            "Value": dbus.Array([0, 0], signature="y")})

    @dbus.service.method("org.bluez.GattDescriptor1", in_signature="a{sv}", out_signature="ay")
    def ReadValue(self, optionen):
        return self.werte["Value"]

    @dbus.service.method("org.bluez.GattDescriptor1", in_signature="aya{sv}")
    def WriteValue(self, wert, optionen):
        # BlueZ refuses writes of the CCCD; StartNotify is the way.
        raise Fehler("org.bluez.Error.NotPermitted", "Write not permitted")


class Geraet(Objekt):
    def __init__(self, bus, adresse, name, profil, rssi):
        pfad = ADAPTER + "/dev_" + adresse.replace(":", "_")
        dienst_uuid, merkmale = PROFILE[profil]
        super().__init__(None, pfad, "org.bluez.Device1", {
            "Address": adresse, "AddressType": "random", "Name": name, "Alias": name,
            "Adapter": dbus.ObjectPath(ADAPTER), "Paired": False, "Trusted": False,
            "Blocked": False, "LegacyPairing": False, "Connected": False,
            "ServicesResolved": False, "RSSI": dbus.Int16(rssi),
            "UUIDs": dbus.Array([dienst_uuid], signature="s")})
        self.bus = bus
        self.adresse = adresse
        self.profil = profil
        self.verweigert = set()
        self.schlaeft = False
        self.rssi = rssi
        self.kinder = []
        dienst = pfad + "/service0010"
        self.kinder.append(Objekt(None, dienst, "org.bluez.GattService1", {
            "UUID": dienst_uuid, "Primary": True, "Device": dbus.ObjectPath(pfad),
            "Includes": dbus.Array([], signature="o")}))
        self.kanal = None
        for i, (uuid, flags) in enumerate(merkmale):
            mpfad = "%s/char%04x" % (dienst, 0x11 + 3 * i)
            m = Merkmal(None, self, mpfad, dienst, uuid, flags)
            self.kinder.append(m)
            if "indicate" in flags:
                self.kanal = m
                self.kinder.append(Deskriptor(None, mpfad + "/desc%04x" % (0x13 + 3 * i), mpfad))

    def werben(self):
        if not self.schlaeft and ADAPTER_OBJ.werte["Discovering"]:
            self.setzen(RSSI=dbus.Int16(self.rssi))

    def trennen(self):
        if self.werte["Connected"]:
            self.kanal.werte["Notifying"] = False
            self.setzen(ServicesResolved=False, Connected=False)
            for kind in self.kinder:
                WURZEL.weg(kind)

    @dbus.service.method("org.bluez.Device1", async_callbacks=("ok", "fehler"))
    def Connect(self, ok, fehler):
        melden("Connect " + self.adresse)
        if self.schlaeft or not ADAPTER_OBJ.werte["Powered"]:
            GLib.timeout_add(50, lambda: fehler(
                Fehler("org.bluez.Error.Failed", "le-connection-abort-by-local")))
            return
        ok()
        if self.werte["Connected"]:
            return

        def aufgeloest():
            if self.pfad in WURZEL.objekte and not self.werte["ServicesResolved"]:
                for kind in self.kinder:
                    WURZEL.hinzu(kind)
                self.setzen(ServicesResolved=True)
            return False

        self.setzen(Connected=True)
        GLib.timeout_add(20, aufgeloest)

    @dbus.service.method("org.bluez.Device1")
    def Disconnect(self):
        melden("Disconnect " + self.adresse)
        self.trennen()


def befehl(zeile):
    teile = zeile.split()
    if not teile:
        return
    art, argumente = teile[0], teile[1:]
    if art == "geraet":
        adresse, name, profil, rssi = argumente
        g = Geraet(BUS, adresse, name, profil, int(rssi))
        GERAETE[adresse] = g
        WURZEL.hinzu(g)
    elif art == "wert":
        g = GERAETE[argumente[0]]
        if g.werte["Connected"] and g.kanal.werte["Notifying"]:
            g.kanal.setzen(Value=dbus.Array(bytes.fromhex(argumente[1]), signature="y"))
    elif art == "verweigern":
        GERAETE[argumente[0]].verweigert.add(argumente[1])
    elif art == "schlafen":
        g = GERAETE[argumente[0]]
        g.schlaeft = True
        g.trennen()
    elif art == "wecken":
        g = GERAETE[argumente[0]]
        g.schlaeft = False
        g.rssi -= 1  # a new advertisement, a new reading
        g.werben()
    elif art == "weg":
        g = GERAETE.pop(argumente[0])
        g.trennen()
        WURZEL.weg(g)
    elif art == "adapter":
        an = argumente[0] == "an"
        ADAPTER_OBJ.setzen(Powered=an)
        if not an:
            ADAPTER_OBJ.suchen(False)
            for g in GERAETE.values():
                g.trennen()
    elif art == "ende":
        SCHLEIFE.quit()
    else:
        raise ValueError("unbekannter Befehl: " + zeile)


def lesen(quelle, bedingung):
    zeile = sys.stdin.readline()
    if not zeile:
        SCHLEIFE.quit()
        return False
    global NUMMER
    NUMMER += 1
    befehl(zeile.strip())
    melden("ok %d" % NUMMER)
    return True


DBusGMainLoop(set_as_default=True)
BUS = dbus.SystemBus()
WURZEL = Wurzel(BUS)
ADAPTER_OBJ = Adapter(BUS)
WURZEL.objekte[ADAPTER] = ADAPTER_OBJ
GERAETE = {}
NUMMER = 0
NAME = dbus.service.BusName(BUS_NAME, BUS)
SCHLEIFE = GLib.MainLoop()
GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, lesen)
melden("bereit")
SCHLEIFE.run()
