; KEYFEED KEYFILE SNAPDIR ERRFILE: a resident key feeder for DOS test runs.
;
; KEYFILE holds the keys as int 16h hands them over, one little-endian word
; each (scan code high, character low), with FFFFh for Ctrl-Break. The feeder
; serves them to int 16h functions 00h/01h and 10h/11h, to whichever program
; asks. At every key read, and when the program that the shell runs next ends,
; it writes a snapshot NNNN.BIN (screen memory) and NNNN.TXT (cursor, cursor
; lines, attribute, palette, exit code) into SNAPDIR, numbered from 0001.
; When the keys are used up and a key is asked for, "out of keys" goes to
; ERRFILE (DOS's standard error is the screen) and the program ends with exit
; code 254.
;
; Built with nasm as a .COM file.

        cpu     386
        org     100h

MaxKeys         equ     4096
BreakWord       equ     0FFFFh

start:
        jmp     install

old16           dd      0
old20           dd      0
old21           dd      0
shellPsp        dw      0
keyCount        dw      0
keyNext         dw      0
snapCount       dw      0
started         db      0       ; set at the first key service: breaks at the start are pressed then
breakZero       db      0       ; a Ctrl-Break leaves 0000h in the buffer, as the BIOS does
finished        db      0       ; the program has ended: no more exit snapshots

int16:
        cmp     ah, 00h
        je      .read
        cmp     ah, 10h
        je      .read
        cmp     ah, 01h
        je      .peek
        cmp     ah, 11h
        je      .peek
        jmp     far [cs:old16]

.peek:
        push    bp
        mov     bp, sp
        push    bx
        push    ds
        push    cs
        pop     ds
        call    PressStartBreaks
        call    NextWord                ; AX = the waiting key
        and     word [bp + 6], 0FFBFh   ; ZF clear: a key waits
        pop     ds
        pop     bx
        pop     bp
        iret

.read:
        push    bx
        push    si
        push    di
        push    ds
        push    cs
        pop     ds
        call    PressStartBreaks
        call    NextWord
        cmp     byte [breakZero], 0
        je      .fromList
        mov     byte [breakZero], 0
        jmp     .taken
.fromList:
        inc     word [keyNext]
.taken:
        push    ax
        mov     si, eventReadKey
        mov     di, 0FFFFh
        call    Snapshot
        call    PressDueBreaks
        pop     ax
        pop     ds
        pop     di
        pop     si
        pop     bx
        iret

; The key that the next read delivers; ends the program when there is none.
NextWord:
        xor     ax, ax
        cmp     byte [breakZero], 0
        jne     .done
        mov     bx, [keyNext]
        cmp     bx, [keyCount]
        jae     OutOfKeys
        shl     bx, 1
        mov     ax, [keys + bx]
.done:
        ret

OutOfKeys:
        mov     dx, errFile
        mov     si, outOfKeys
        mov     cx, outOfKeysLength
        call    WriteWholeFile
        mov     ax, 4CFEh
        int     21h

PressStartBreaks:
        cmp     byte [started], 0
        jne     .done
        mov     byte [started], 1
        call    PressDueBreaks
.done:
        ret

; Each Ctrl-Break that the script holds next is pressed now, as the keyboard
; interrupt presses it: the BIOS buffer emptied, the break flag at 0040:0071
; set, int 1Bh raised, and 0000h left as the next key.
PressDueBreaks:
        mov     bx, [keyNext]
        cmp     bx, [keyCount]
        jae     .done
        shl     bx, 1
        cmp     word [keys + bx], BreakWord
        jne     .done
        inc     word [keyNext]
        push    es
        push    word 40h
        pop     es
        mov     ax, [es:1Ah]
        mov     [es:1Ch], ax
        or      byte [es:71h], 80h
        pop     es
        mov     byte [breakZero], 1
        int     1Bh
        jmp     PressDueBreaks
.done:
        ret

; A program ends through int 20h, or int 21h function 00h or 4Ch.
int20:
        push    ax
        xor     al, al
        call    ProgramEnds
        pop     ax
        jmp     far [cs:old20]

int21:
        cmp     ah, 4Ch
        je      .end
        test    ah, ah
        jne     .chain
        push    ax
        xor     al, al
        call    ProgramEnds
        pop     ax
        jmp     .chain
.end:
        call    ProgramEnds
.chain:
        jmp     far [cs:old21]

; With AL the exit code: the exit snapshot, once, for the program that the
; shell ran (not for a program that it runs in turn).
ProgramEnds:
        pusha
        push    ds
        push    es
        push    cs
        pop     ds
        cmp     byte [finished], 0
        jne     .done
        mov     cl, al
        mov     ah, 62h
        pushf
        call    far [old21]
        mov     es, bx
        mov     ax, [es:16h]
        cmp     ax, [shellPsp]
        jne     .done
        mov     byte [finished], 1
        xor     ch, ch
        mov     di, cx
        mov     si, eventExit
        call    Snapshot
.done:
        pop     es
        pop     ds
        popa
        ret

; SI the event's name, DI the exit code or FFFFh for none. DS = CS.
Snapshot:
        pusha
        push    es
        inc     word [snapCount]
        ; The file's name: SNAPDIR\NNNN.
        mov     bx, [snapNameEnd]
        mov     ax, [snapCount]
        push    si
        mov     si, 3
        mov     cx, 10
.digit:
        xor     dx, dx
        div     cx
        add     dl, '0'
        mov     [bx + si], dl
        dec     si
        jns     .digit
        pop     si
        mov     dword [bx + 4], '.BIN'
        mov     byte [bx + 8], 0

        ; The screen, straight from screen memory.
        mov     dx, snapName
        mov     ah, 3Ch
        xor     cx, cx
        int     21h
        jc      .cannot
        mov     bx, ax
        push    ds
        push    word 0B800h
        pop     ds
        xor     dx, dx
        mov     cx, 4000
        mov     ah, 40h
        int     21h
        pop     ds
        mov     ah, 3Eh
        int     21h

        ; The record.
        push    di
        mov     di, report
        call    PutText                 ; "event " and the event
        mov     si, cursorLabel
        call    PutText
        push    word 40h
        pop     es
        movzx   ax, byte [es:50h]       ; page 0's cursor: column, then row
        inc     ax
        call    PutNumber
        mov     byte [di], ' '
        inc     di
        movzx   ax, byte [es:51h]
        inc     ax
        call    PutNumber
        mov     si, linesLabel
        call    PutText
        movzx   ax, byte [es:61h]       ; the cursor type as int 10h function 01h set it
        call    PutNumber
        mov     byte [di], ' '
        inc     di
        movzx   ax, byte [es:60h]
        call    PutNumber
        ; The current attribute is the program's own: the cell under the cursor stands for it.
        mov     si, attributeLabel
        call    PutText
        movzx   ax, byte [es:51h]
        imul    ax, ax, 80
        movzx   bx, byte [es:50h]
        add     ax, bx
        shl     ax, 1
        inc     ax
        mov     bx, ax
        push    word 0B800h
        pop     es
        movzx   ax, byte [es:bx]
        call    PutNumber
        ; No retrace can be counted from outside the program.
        mov     si, retracesLabel
        call    PutText
        ; The 256 colour registers, read back through the DAC.
        mov     dx, 3C7h
        xor     al, al
        out     dx, al
        mov     dx, 3C9h
        mov     cx, 768
.register:
        in      al, dx
        call    PutHexByte
        loop    .register
        mov     byte [di], 10
        inc     di
        pop     ax                      ; the exit code
        cmp     ax, 0FFFFh
        je      .written
        mov     si, exitLabel
        push    ax
        call    PutText
        pop     ax
        call    PutNumber
        mov     byte [di], 10
        inc     di
.written:
        mov     bx, [snapNameEnd]
        mov     dword [bx + 4], '.TXT'
        mov     si, report
        mov     cx, di
        sub     cx, si
        mov     dx, snapName
        call    WriteWholeFile
        jmp     .done
.cannot:
        mov     dx, errFile
        mov     si, cannotSnap
        mov     cx, cannotSnapLength
        call    WriteWholeFile
.done:
        pop     es
        popa
        ret

; DX the file's name, SI the bytes, CX their count.
WriteWholeFile:
        push    cx
        mov     ah, 3Ch
        xor     cx, cx
        int     21h
        pop     cx
        jc      .done
        mov     bx, ax
        mov     dx, si
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
.done:
        ret

; Copies the zero-ended text at SI to DI.
PutText:
        lodsb
        test    al, al
        jz      .done
        mov     [di], al
        inc     di
        jmp     PutText
.done:
        ret

; AX in decimal at DI, which moves past it.
PutNumber:
        push    bx
        push    cx
        push    dx
        mov     bx, 10
        xor     cx, cx
.divide:
        xor     dx, dx
        div     bx
        push    dx
        inc     cx
        test    ax, ax
        jnz     .divide
.put:
        pop     ax
        add     al, '0'
        mov     [di], al
        inc     di
        loop    .put
        pop     dx
        pop     cx
        pop     bx
        ret

; AL as two lower-case hex digits at DI.
PutHexByte:
        push    ax
        shr     al, 4
        call    .digit
        pop     ax
        and     al, 0Fh
.digit:
        add     al, '0'
        cmp     al, '9'
        jbe     .put
        add     al, 'a' - '9' - 1
.put:
        mov     [di], al
        inc     di
        ret

eventReadKey    db      'event read-key', 0
eventExit       db      'event exit', 0
cursorLabel     db      10, 'cursor ', 0
linesLabel      db      10, 'cursor-lines ', 0
attributeLabel  db      10, 'attribute ', 0
retracesLabel   db      10, 'retraces 0', 10, 'palette ', 0
exitLabel       db      'exit-code ', 0
outOfKeys       db      'out of keys', 10
outOfKeysLength equ     $ - outOfKeys
cannotSnap      db      'cannot write a snapshot', 10
cannotSnapLength equ    $ - cannotSnap

snapNameEnd     dw      0

; Installing reads the tail's three names and the key file and takes the
; vectors; this code stays resident too, being small, as the buffers follow it.
install:
        ; The command tail: three names.
        mov     si, 81h
        mov     di, keyFile
        call    TakeWord
        mov     di, snapName
        call    TakeWord
        mov     byte [di], '\'
        inc     di
        mov     [snapNameEnd], di
        mov     di, errFile
        call    TakeWord
        cmp     byte [errFile], 0
        je      usage

        mov     dx, keyFile
        mov     ax, 3D00h
        int     21h
        jc      noKeys
        mov     bx, ax
        mov     dx, keys
        mov     cx, MaxKeys * 2 + 1
        mov     ah, 3Fh
        int     21h
        jc      noKeys
        cmp     ax, MaxKeys * 2
        ja      tooManyKeys
        shr     ax, 1
        mov     [keyCount], ax
        mov     ah, 3Eh
        int     21h

        mov     ax, [16h]
        mov     [shellPsp], ax

        mov     ax, 3516h
        int     21h
        mov     [old16], bx
        mov     [old16 + 2], es
        mov     ax, 3520h
        int     21h
        mov     [old20], bx
        mov     [old20 + 2], es
        mov     ax, 3521h
        int     21h
        mov     [old21], bx
        mov     [old21 + 2], es
        mov     ax, 2516h
        mov     dx, int16
        int     21h
        mov     ax, 2520h
        mov     dx, int20
        int     21h
        mov     ax, 2521h
        mov     dx, int21
        int     21h

        mov     dx, residentEnd + 15        ; paragraphs from the PSP on
        shr     dx, 4
        mov     ax, 3100h
        int     21h

%include "take_word.inc"

usage:
        mov     dx, usageText
        jmp     fail
noKeys:
        mov     dx, noKeysText
        jmp     fail
tooManyKeys:
        mov     dx, tooManyText
fail:
        mov     ah, 09h
        int     21h
        mov     ax, 4C02h
        int     21h

usageText       db      'usage: KEYFEED KEYFILE SNAPDIR ERRFILE', 13, 10, '$'
noKeysText      db      'KEYFEED: cannot read the key file', 13, 10, '$'
tooManyText     db      'KEYFEED: more than 4096 keys', 13, 10, '$'

        section .bss
snapName        resb    80
errFile         resb    80
keyFile         resb    80
report          resb    1700
keys            resw    MaxKeys + 1     ; one more: a longer file shows in the count read
residentEnd:
