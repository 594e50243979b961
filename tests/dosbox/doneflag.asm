; DONEFLAG: leaves a file beside itself, named as it is with the extension
; RAN, so that a test sees that a DOS program was run, and ends with exit
; code 7, which tells its end from its caller's. The installer's information
; program in the DOSBox tests.
;
; Built with nasm as a .COM file; DOS runs it whatever its extension says.

        cpu     386
        org     100h

        ; Its own path follows the environment's empty string and a word.
        mov     es, [2Ch]
        xor     di, di
        xor     al, al
        mov     cx, 8000h
findEnd:
        repne   scasb
        cmp     byte [es:di], 0
        jne     findEnd
        lea     si, [di + 3]
        mov     di, path
        mov     bx, 0               ; where the last "." was copied
copy:
        mov     al, [es:si]
        inc     si
        cmp     al, '.'
        jne     .store
        mov     bx, di
.store:
        mov     [di], al
        inc     di
        cmp     al, '\'
        jne     .notFolder
        xor     bx, bx              ; a "." in a folder's name is not the extension
.notFolder:
        test    al, al
        jnz     copy
        test    bx, bx
        jnz     .extension
        lea     bx, [di - 1]
.extension:
        mov     dword [bx], '.RAN'
        mov     byte [bx + 4], 0

        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, path
        int     21h
        jc      failed
        mov     bx, ax
        mov     ah, 40h
        mov     cx, 5
        mov     dx, ran
        int     21h
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C07h
        int     21h
failed:
        mov     ax, 4C01h
        int     21h

ran     db      'ran', 13, 10
path:
