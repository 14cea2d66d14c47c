<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ControllerWords</name>
    <message>
        <source>Supply on (registers and RAM undefined until a reset)</source>
        <translation>Alimentation établie (registres et RAM indéfinis jusqu&apos;à un reset)</translation>
    </message>
    <message>
        <source>Supply off</source>
        <translation>Alimentation coupée</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>NOP</source>
        <translation>NOP</translation>
    </message>
    <message>
        <source>Function set: PD %1, V %2, H %3</source>
        <translation>Function set : PD %1, V %2, H %3</translation>
    </message>
    <message>
        <source>Display blank</source>
        <translation>Affichage vide</translation>
    </message>
    <message>
        <source>Display all on</source>
        <translation>Affichage tout allumé</translation>
    </message>
    <message>
        <source>Display normal</source>
        <translation>Affichage normal</translation>
    </message>
    <message>
        <source>Display inverse</source>
        <translation>Affichage inversé</translation>
    </message>
    <message>
        <source>Set Y %1</source>
        <translation>Adresse Y %1</translation>
    </message>
    <message>
        <source>Set X %1</source>
        <translation>Adresse X %1</translation>
    </message>
    <message>
        <source>Temperature coefficient %1</source>
        <translation>Coefficient de température %1</translation>
    </message>
    <message>
        <source>Bias system %1 (1/%2)</source>
        <translation>Biais %1 (1/%2)</translation>
    </message>
    <message>
        <source>Vop 0 (VLCD generator off)</source>
        <translation>Vop 0 (générateur VLCD arrêté)</translation>
    </message>
    <message>
        <source>Vop %1 (VLCD %2, clamped from %3)</source>
        <translation>Vop %1 (VLCD %2, limité, demandé %3)</translation>
    </message>
    <message>
        <source>Vop %1 (VLCD %2)</source>
        <translation>Vop %1 (VLCD %2)</translation>
    </message>
    <message>
        <source>Display control %1</source>
        <translation>Commande d&apos;affichage %1</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>Commande %1</translation>
    </message>
    <message>
        <source>1 data byte, bank %1, X %2</source>
        <translation>1 octet de données, banque %1, X %2</translation>
    </message>
    <message>
        <source>%1 data bytes, bank %2, X %3–%4</source>
        <translation>%1 octets de données, banque %2, X %3–%4</translation>
    </message>
    <message>
        <source>%1 data bytes, X %2, banks %3–%4</source>
        <translation>%1 octets de données, X %2, banques %3–%4</translation>
    </message>
    <message>
        <source>%1 data bytes, bank %2 X %3 to bank %4 X %5</source>
        <translation>%1 octets de données, de banque %2 X %3 à banque %4 X %5</translation>
    </message>
    <message>
        <source> (vertical addressing)</source>
        <translation> (adressage vertical)</translation>
    </message>
    <message>
        <source> (power-down: stored, not shown)</source>
        <translation> (power-down : en mémoire, pas affiché)</translation>
    </message>
    <message>
        <source>Frame: %1 data bytes, bank by bank (Set X 0, Set Y 0–5)</source>
        <translation>Image : %1 octets de données, banque par banque (adresse X 0, Y 0–5)</translation>
    </message>
    <message>
        <source>Byte cut short by SCE after 1 bit</source>
        <translation>Octet interrompu par SCE après 1 bit</translation>
    </message>
    <message>
        <source>Byte cut short by SCE after %1 bits</source>
        <translation>Octet interrompu par SCE après %1 bits</translation>
    </message>
    <message>
        <source>Byte cut short by RES after 1 bit</source>
        <translation>Octet interrompu par RES après 1 bit</translation>
    </message>
    <message>
        <source>Byte cut short by RES after %1 bits</source>
        <translation>Octet interrompu par RES après %1 bits</translation>
    </message>
    <message>
        <source>Byte cut short by the supply after 1 bit</source>
        <translation>Octet interrompu par l&apos;alimentation après 1 bit</translation>
    </message>
    <message>
        <source>Byte cut short by the supply after %1 bits</source>
        <translation>Octet interrompu par l&apos;alimentation après %1 bits</translation>
    </message>
    <message>
        <source>1 clock edge with the supply off</source>
        <translation>1 front d&apos;horloge sans alimentation</translation>
    </message>
    <message>
        <source>%1 clock edges with the supply off</source>
        <translation>%1 fronts d&apos;horloge sans alimentation</translation>
    </message>
    <message>
        <source> — warning: </source>
        <translation> — attention : </translation>
    </message>
    <message>
        <source>before the first reset since power-on: result undefined</source>
        <translation>avant le premier reset depuis la mise sous tension : résultat indéfini</translation>
    </message>
    <message>
        <source>a basic-set command sent with H = 1: ignored</source>
        <translation>commande du jeu de base envoyée avec H = 1 : ignorée</translation>
    </message>
    <message>
        <source>an extended-set command sent with H = 0: ignored</source>
        <translation>commande du jeu étendu envoyée avec H = 0 : ignorée</translation>
    </message>
    <message>
        <source>no instruction has this code: ignored</source>
        <translation>aucune instruction n&apos;a ce code : ignorée</translation>
    </message>
    <message>
        <source>DB1 must be 0: ignored</source>
        <translation>DB1 doit valoir 0 : ignorée</translation>
    </message>
    <message>
        <source>X &gt; 83 addresses no RAM</source>
        <translation>X &gt; 83 n&apos;adresse aucune RAM</translation>
    </message>
    <message>
        <source>Y &gt; 5 addresses no RAM</source>
        <translation>Y &gt; 5 n&apos;adresse aucune RAM</translation>
    </message>
    <message>
        <source>no RAM at this address: lost</source>
        <translation>pas de RAM à cette adresse : perdu</translation>
    </message>
    <message>
        <source>lost</source>
        <translation>perdu</translation>
    </message>
</context>
<context>
    <name>ModuleLines</name>
    <message>
        <source>module supply</source>
        <translation>alimentation du module</translation>
    </message>
    <message>
        <source>reset, active low</source>
        <translation>reset, actif au niveau bas</translation>
    </message>
    <message>
        <source>chip enable, active low</source>
        <translation>sélection du circuit, active au niveau bas</translation>
    </message>
    <message>
        <source>data/command</source>
        <translation>haut : donnée, bas : commande</translation>
    </message>
    <message>
        <source>serial clock</source>
        <translation>horloge série</translation>
    </message>
    <message>
        <source>serial data</source>
        <translation>donnée série</translation>
    </message>
</context>
</TS>
