; DEVFAULT FUNCTION NAME ANSWER: a resident program for DOS test runs that
; answers chosen int 21h calls as DOS answers them when a device fails.
;
; A call of int 21h function FUNCTION (two hex digits) whose path at DS:DX
; ends in NAME is answered by ANSWER, every time it is made:
;   two hex digits: a device error of that code (00h write-protected, 02h
;       drive not ready, 0Ch general failure), raised through int 24h as DOS
;       raises it; when the handler answers Fail (3), the call fails with
;       error 53h, as DOS fails it; any other answer fails it with 1Fh
;       (general failure), which no program expects;
;   ^C: a Ctrl-C that DOS found during the call, raised through int 23h; when
;       the handler returns, the call is made, as DOS makes it again.
; Every other call goes on to DOS. Run it after the key feeder.
;
; Built with nasm as a .COM file.

        cpu     386
        org     100h

start:
        jmp     install

old21           dd      0
function        db      0
answer          db      0               ; the device error code, or BreakAnswer
nameLength      dw      0
; DOS passes int 24h the device's header; the handler is told of a block device.
deviceHeader    dd      -1
                dw      0
BreakAnswer     equ     0FFh
FailOnInt24     equ     53h
GeneralFailure  equ     1Fh
; Int 24h's AH: a write, in the files area, Fail, Retry and Ignore allowed.
DiskWriteFlags  equ     3Fh

int21:
        cmp     ah, [cs:function]
        jne     .chain
        call    NameMatches
        jne     .chain
        cmp     byte [cs:answer], BreakAnswer
        je      .break
        push    bp
        push    si
        push    di
        movzx   di, byte [cs:answer]
        mov     bp, cs
        mov     si, deviceHeader
        mov     ah, DiskWriteFlags
        mov     al, 2                   ; drive C
        int     24h
        pop     di
        pop     si
        cmp     al, 3
        mov     ax, FailOnInt24
        je      .failed
        mov     ax, GeneralFailure
.failed:
        mov     bp, sp
        or      word [bp + 6], 1        ; the carry flag in the caller's flags
        pop     bp
        iret
.break:
        int     23h
.chain:
        jmp     far [cs:old21]

; ZF set when the zero-ended path at DS:DX ends in the name.
NameMatches:
        pusha
        push    es
        push    ds
        pop     es
        mov     di, dx
        xor     al, al
        mov     cx, 0FFFFh
        cld
        repne scasb
        not     cx
        dec     cx                      ; the path's length
        cmp     cx, [cs:nameLength]
        jb      .no
        sub     di, [cs:nameLength]
        dec     di
        mov     si, nameText
        mov     cx, [cs:nameLength]
.compare:
        mov     al, [cs:si]
        cmp     al, [es:di]
        jne     .done
        inc     si
        inc     di
        loop    .compare
        cmp     al, al                  ; every character matched: ZF set
        jmp     .done
.no:
        cmp     cx, [cs:nameLength]     ; shorter: ZF clear
.done:
        pop     es
        popa
        ret

nameText        times 80 db 0
residentEnd:

; Installing reads the tail's three words and takes int 21h.
install:
        mov     si, 81h
        mov     di, word1
        call    TakeWord
        mov     di, nameText
        call    TakeWord
        mov     ax, di
        sub     ax, nameText
        mov     [nameLength], ax
        mov     di, word3
        call    TakeWord
        cmp     byte [word3], 0
        je      usage
        cmp     word [nameLength], 0
        je      usage

        mov     si, word1
        call    HexByte
        jc      usage
        mov     [function], al
        mov     byte [answer], BreakAnswer
        cmp     word [word3], '^C'
        je      .taken
        mov     si, word3
        call    HexByte
        jc      usage
        mov     [answer], al
.taken:
        mov     ax, 3521h
        int     21h
        mov     [old21], bx
        mov     [old21 + 2], es
        mov     ax, 2521h
        mov     dx, int21
        int     21h
        mov     dx, residentEnd + 15        ; paragraphs from the PSP on
        shr     dx, 4
        mov     ax, 3100h
        int     21h

; Two upper-case hex digits at SI, zero-ended, as AL; carry set when they are not.
HexByte:
        xor     ax, ax
        mov     cx, 2
.digit:
        shl     al, 4
        mov     ah, [si]
        inc     si
        sub     ah, '0'
        jb      .bad
        cmp     ah, 9
        jbe     .add
        sub     ah, 'A' - '0' - 10
        cmp     ah, 10
        jb      .bad
        cmp     ah, 15
        ja      .bad
.add:
        or      al, ah
        loop    .digit
        cmp     byte [si], 1            ; carry set only for the zero behind them
        cmc
        ret
.bad:
        stc
        ret

%include "take_word.inc"

usage:
        mov     dx, usageText
        mov     ah, 09h
        int     21h
        mov     ax, 4C02h
        int     21h

usageText       db      'usage: DEVFAULT FUNCTION NAME (CODE|^C)', 13, 10, '$'
word1           times 80 db 0
word3           times 80 db 0
