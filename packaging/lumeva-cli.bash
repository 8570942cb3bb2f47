# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for lumeva-cli: commands, their options, layout files and the
# names of the readers the PC/SC service lists.

_lumeva_cli_readers()
{
    # Reader names hold spaces: each one is offered as a single, quoted word.
    local cur=$1 program=$2 name typed
    typed=${cur//\\/}
    typed=${typed#[\"\']}
    while IFS= read -r name; do
        [[ -n $name && $name == "$typed"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done < <("$program" readers 2>/dev/null)
}

_lumeva_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="render bitmap boxes check normalize readers send series update tags"
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands help --help --version" -- "$cur"))
        return
    fi

    local command=${COMP_WORDS[1]}
    # help COMMAND: the command whose help to show.
    if [[ $command == help ]]; then
        ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    case $prev in
        -o | --output)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --log)
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -X '!*.[cC][sS][vV]' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --from | --rows | --log-columns | --key | --claim-seconds | --count)
            return
            ;;
        --format)
            [[ $command == render ]] && COMPREPLY=($(compgen -W "png pbm" -- "$cur"))
            return
            ;;
        --register)
            # A register file; a postgresql:// URL is typed by hand.
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -X '!*.sqlite' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --data)
            # Data tables and the folders that may hold them.
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -X '!*.[cC][sS][vV]' -- "$cur") $(compgen -f -X '!*.[tT][sS][vV]' -- "$cur")
                $(compgen -f -X '!*.[tT][xX][tT]' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --reader)
            [[ $command == send || $command == series || $command == update ]] &&
                _lumeva_cli_readers "$cur" "${COMP_WORDS[0]}"
            return
            ;;
    esac

    local options
    case $command in
        render) options="-o --output --tag --format --data --rows --force --help" ;;
        bitmap) options="-o --output --force --help" ;;
        normalize) options="-o --output --help" ;;
        send) options="--reader --force --quiet --help" ;;
        series) options="--count --reader --all-readers --from --rows --log --log-columns --key --register --force --quiet --help" ;;
        update) options="--key --register --reader --all-readers --bind-new --force --claim-seconds --quiet --help" ;;
        tags) options="--register --stale --key --json --help" ;;
        check) options="--data --rows --help" ;;
        boxes | readers) options="--help" ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    [[ $command == readers ]] && return
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    # tags takes files only after --stale.
    if [[ $command == tags ]]; then
        local w stale=0
        for w in "${COMP_WORDS[@]:2:COMP_CWORD-2}"; do [[ $w == --stale ]] && stale=1; done
        ((stale)) || return
    fi
    # The second argument of series, update and tags --stale is its data table.
    local i positional=0
    for ((i = 2; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --reader | --from | --rows | --log | --log-columns | -o | --output | --data | --format | --key | --register | --claim-seconds | --count) ((i++)) ;;
            -*) ;;
            *) ((positional++)) ;;
        esac
    done
    # A series of numbers (--count) has no table.
    local w counted=0
    for w in "${COMP_WORDS[@]:2:COMP_CWORD-2}"; do [[ $w == --count ]] && counted=1; done
    if [[ $command == series || $command == update || $command == tags ]] && ((positional == 1 && !counted)); then
        COMPREPLY=($(compgen -f -X '!*.[cC][sS][vV]' -- "$cur") $(compgen -f -X '!*.[tT][sS][vV]' -- "$cur")
            $(compgen -f -X '!*.[tT][xX][tT]' -- "$cur") $(compgen -d -- "$cur"))
        return
    fi
    # Layout files and the folders that may hold them.
    COMPREPLY=($(compgen -f -X '!*.lumeva' -- "$cur") $(compgen -d -- "$cur"))
}

complete -F _lumeva_cli lumeva-cli
