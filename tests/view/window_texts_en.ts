<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A few of the windows' texts in English: the tests show that the windows
     take their words from the translator, so a language is one file. -->
<TS version="2.1" language="en_GB" sourcelanguage="fr_FR">
<context>
    <name>vitrolux::VirtualModuleWindow</name>
    <message>
        <source>Module virtuel (LPT%1)</source>
        <translation>Virtual module (LPT%1)</translation>
    </message>
    <message>
        <source>Rejouer une capture…</source>
        <translation>Replay a capture…</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Log</translation>
    </message>
</context>
<context>
    <name>vitrolux::ModuleStatePanel</name>
    <message>
        <source>%1 :</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Alimentation (VDD)</source>
        <translation>Supply (VDD)</translation>
    </message>
    <message>
        <source>La ligne VDD du port alimente le module</source>
        <translation>The port&apos;s VDD line powers the module</translation>
    </message>
</context>
<context>
    <name>vitrolux::GlassSettingsPanel</name>
    <message>
        <source>Biais :</source>
        <translation>Bias:</translation>
    </message>
</context>
<context>
    <name>GlassPresets</name>
    <message>
        <source>Très sensible</source>
        <translation>Very sensitive</translation>
    </message>
</context>
<context>
    <name>vitrolux::ControllerLogView</name>
    <message>
        <source>Effacer</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>vitrolux::ReplayWindow</name>
    <message>
        <source>Rejeu d&apos;une capture</source>
        <translation>Capture replay</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>au plus vite</source>
        <translation>as fast as possible</translation>
    </message>
</context>
<context>
    <name>vitrolux::ExportDialog</name>
    <message>
        <source>Exporter pour le firmware</source>
        <translation>Export for the firmware</translation>
    </message>
    <message>
        <source>PNG du verre (.png)</source>
        <translation>Glass PNG (.png)</translation>
    </message>
    <message>
        <source>Image PNG</source>
        <translation>PNG image</translation>
    </message>
</context>
<context>
    <name>vitrolux::ImportDialog</name>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vitrolux::PortFailure</name>
    <message>
        <source>Port LPT%1 : %2 ; port libéré, module éteint</source>
        <translation>Port LPT%1: %2; port released, module off</translation>
    </message>
    <message>
        <source>accès refusé par le système</source>
        <translation>the system refused access</translation>
    </message>
</context>
</TS>
