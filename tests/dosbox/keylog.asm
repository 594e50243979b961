; KEYLOG: reads keys through int 16h until Esc or "!", at most 4,096, and
; writes what it got to KEYS.LOG, for the key feeder's tests. Per key three
; words: what the key test showed, what the read delivered, and the Ctrl-Breaks
; seen so far (int 1Bh calls low, the BIOS break flag at 0040:0071 high). Keys
; alternate between functions 01h/00h and 11h/10h. Each key's character goes
; to the top row in attribute 1Eh with the cursor on it; "keylog" goes to
; standard output first. Esc ends with the number of keys read as exit code,
; "!" through int 20h (exit code 0).
;
; Built with nasm as a .COM file.

        cpu     386
        org     100h

KeyEsc          equ     27

        mov     ah, 09h
        mov     dx, hello
        int     21h
        mov     ax, 351Bh
        int     21h
        mov     [oldBreak], bx
        mov     [oldBreak + 2], es
        push    ds
        pop     es
        mov     ax, 251Bh
        mov     dx, breakHandler
        int     21h
        ; A block cursor and colour register 1 of the program's own, for the snapshots.
        mov     ah, 01h
        mov     cx, 0007h
        int     10h
        mov     dx, 3C8h
        mov     al, 1
        out     dx, al
        inc     dx
        mov     al, 11h
        out     dx, al
        mov     al, 22h
        out     dx, al
        mov     al, 33h
        out     dx, al

        mov     di, log
nextKey:
        mov     ah, [function]
        inc     ah
        int     16h
        jz      nextKey
        stosw
        mov     ah, [function]
        int     16h
        stosw
        xor     byte [function], 10h
        push    ax
        push    es
        push    word 40h
        pop     es
        mov     ah, [es:71h]
        pop     es
        and     ah, 80h
        mov     al, [breaks]
        stosw
        pop     ax
        inc     word [count]

        ; The character at the top row, the cursor behind it.
        push    es
        push    word 0B800h
        pop     es
        mov     bx, [count]
        dec     bx
        shl     bx, 1
        mov     [es:bx], al
        mov     byte [es:bx + 1], 1Eh
        pop     es
        push    ax
        mov     ah, 02h
        xor     bh, bh
        xor     dh, dh
        mov     dl, byte [count]
        dec     dl
        int     10h
        pop     ax

        cmp     al, KeyEsc
        je      finish
        cmp     al, '!'
        je      finish
        cmp     word [count], 4096      ; as many as the feeder holds
        jb      nextKey

finish:
        push    ax
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, logName
        int     21h
        mov     bx, ax
        mov     cx, di
        sub     cx, log
        mov     dx, log
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
        ; DOS does not give int 1Bh back at the end.
        push    ds
        lds     dx, [oldBreak]
        mov     ax, 251Bh
        int     21h
        pop     ds
        pop     ax
        cmp     al, '!'
        jne     .withCount
        int     20h
.withCount:
        mov     al, byte [count]
        mov     ah, 4Ch
        int     21h

breakHandler:
        inc     byte [cs:breaks]
        iret

oldBreak        dd      0
function        db      0
breaks          db      0
count           dw      0
logName         db      'KEYS.LOG', 0
hello           db      'keylog', 13, 10, '$'
log:
